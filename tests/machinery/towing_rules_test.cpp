// The towing components on scenes built in code: which vehicle the saved
// level couples, the tug's hitch search and coupling, the intro hand-overs,
// the set-up swap and the wheel spinners.
#include <gtest/gtest.h>

#include <cmath>

#include "../controls/code_scene.h"
#include "controls/dialog_button.h"
#include "machinery/towing/animation_checker.h"
#include "machinery/towing/attach_hinge_joint.h"
#include "machinery/towing/flug_animation_chek.h"
#include "machinery/towing/my_ray_caster.h"
#include "machinery/towing/new_manager.h"
#include "machinery/towing/second_tow_animation.h"
#include "machinery/towing/tow_animation_rotate_tyres.h"
#include "machinery/towing/tow_object.h"
#include "machinery/towing/towing_object_tyre.h"
#include "machinery/towing/towing_tyre_suv.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/rigidbody.h"
#include "platform/media/animation.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/car_controller.h"
#include "state/saved_keys.h"

namespace dc {
namespace {

using test::CodeScene;

// Tests that need nothing but the shared scene helpers use this bare fixture; the hitch tests
// further down extend the same base with a ready-built tug and aeroplane.
class Towing : public CodeScene {};

// The body is kinematic, so gravity and the hinge can't move it while a test runs. The pointer
// comes back so that it can go straight into a component's field or be compared later.
Rigidbody* parked(GameObject* g) {
  auto* rb = g->addComponent<Rigidbody>();
  rb->setIsKinematic(true);
  return rb;
}

// Levels 1 to 10 are each checked, then values on both sides of that range, which must couple
// nothing. Levels 4 and 6 also couple nothing here: the manager test below shows that they bring
// out the aeroplane intro.
TEST_F(Towing, TheSavedLevelCouplesItsRoadVehicleOrNone) {
  struct Case {
    int level;
    const char* coupled;  // null: none
  } cases[] = {{1, "Car"}, {2, "Bus"},  {3, "Jeep"}, {4, nullptr}, {5, "Bus"},    {6, nullptr}, {7, "Bus"},
               {8, "Car"}, {9, "Jeep"}, {10, "Bus"}, {0, nullptr}, {11, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    open();
    // The level has to be saved before run(), because the coupling is chosen once the scene runs.
    Prefs::setInt(keys::level, c.level);
    GameObject* hitch = obj("Hitch");
    parked(hitch);
    auto* hinge = hitch->addComponent<HingeJoint>();
    auto* tow = hitch->addComponent<TowObject>();
    // All three vehicles start inactive, so one found active afterwards was switched on by the
    // component. At level 2, for example, Bus must be on while Car and Jeep stay off.
    GameObject* car = obj("Car", nullptr, false);
    GameObject* bus = obj("Bus", nullptr, false);
    GameObject* jeep = obj("Jeep", nullptr, false);
    tow->car = car, tow->Bus = bus, tow->jeep = jeep;
    tow->car_rigid = parked(car), tow->Bus_rigid = parked(bus), tow->jeep_rigid = parked(jeep);
    run();
    for (GameObject* v : {car, bus, jeep}) {
      // The null check comes first because the name can't be compared with a null pointer on the
      // levels that couple nothing.
      const bool chosen = c.coupled && v->name() == c.coupled;
      EXPECT_EQ(v->activeSelf(), chosen) << v->name();
      if (chosen) EXPECT_EQ(hinge->connectedBody(), v->getComponent<Rigidbody>());
    }
    // With no vehicle chosen, the loop above never looks at the hinge, so its empty end is checked
    // here.
    if (!c.coupled) EXPECT_EQ(hinge->connectedBody(), nullptr);
  }
}

// The cases sample both ends of the road levels, the two aeroplane levels and one value outside
// each end of the range, where neither set-up may appear.
TEST_F(Towing, TheManagerBringsOutTheTowTruckOrTheAeroplaneIntro) {
  struct Case {
    int level;
    bool truck, intro;
  } cases[] = {{1, true, false}, {10, true, false}, {4, false, true},
               {6, false, true}, {0, false, false}, {11, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    open();
    Prefs::setInt(keys::level, c.level);
    auto* m = obj("Manager")->addComponent<NewManager>();
    auto* label = obj("Level")->addComponent<TextMesh3D>();
    m->level = label;
    GameObject* truck = obj("TowTruck", nullptr, false);
    GameObject* cam2d = obj("Plow_2dCamera", nullptr, false);
    GameObject* cam = obj("TowMainCam", nullptr, false);
    GameObject* intro = obj("FlugTowAnimation", nullptr, false);
    GameObject* flugTruck = obj("FlugTruck", nullptr, false);
    m->TowTruck = truck, m->Plow_2dCamera = cam2d, m->TowMainCam = cam, m->FlugTowAnimation = intro;
    m->FlugTruck = flugTruck;
    run();
    // The label shows the saved number as it is, even for 0 and 11, which bring nothing out.
    EXPECT_EQ(label->text, std::to_string(c.level));
    for (GameObject* g : {truck, cam2d, cam}) EXPECT_EQ(g->activeSelf(), c.truck) << g->name();
    EXPECT_EQ(intro->activeSelf(), c.intro);
    // The aeroplane's own set-up stays off even at levels 4 and 6, where only the intro comes out
    // at first.
    EXPECT_FALSE(flugTruck->activeSelf());
  }
}

// A tug at the origin facing +z (right axis +x), the aeroplane's hitch box
// beside it and the coupling's objects.
class Hitch : public CodeScene {
 protected:
  MyRayCaster* ray = nullptr;
  GameObject* tug = nullptr;
  GameObject* hitch = nullptr;
  GameObject* button = nullptr;
  GameObject* joint = nullptr;
  Rigidbody* planeBody = nullptr;
  CarController* plane = nullptr;
  GameObject *arrow = nullptr, *camArrow = nullptr, *list = nullptr;

  // The distance runs from the tug's origin to the near face of the hitch box. The box reaches
  // half a unit from its centre, so 1.5 puts the centre at x = 2. Each call opens a new scene and
  // refills the fields, so a test may build several times but must not keep pointers from an
  // earlier build.
  void build(float hitchFaceDistance) {
    open();
    tug = obj("Tug");
    ray = tug->addComponent<MyRayCaster>();
    ray->colliderNameToBeHit = "PlaneHitch";
    hitch = obj("PlaneHitch");
    hitch->setPosition(Vec3(hitchFaceDistance + 0.5f, 0, 0));
    hitch->addComponent<BoxCollider>();
    button = obj("HingeButton", nullptr, false);
    button->addComponent<DialogButton>();
    button->addComponent<Animation>();
    GameObject* planeObj = obj("Aeroplane");
    // The aeroplane stands well beyond the hitch, and its body starts kinematic so that the
    // coupling can be seen to release it.
    planeObj->setPosition(Vec3(20, 0, 0));
    planeBody = parked(planeObj);
    plane = planeObj->addComponent<CarController>();
    auto* coupler = planeObj->addComponent<AttachHingeJoint>();
    joint = obj("Joint", planeObj, false);
    coupler->joint = joint;
    arrow = obj("Arrow");
    camArrow = obj("CamArrow");
    list = obj("List");
    ray->HingeButton = button, ray->attachHingeOnPlane = coupler, ray->bodyToBeAttached = planeBody;
    ray->arrow = arrow, ray->camArrow = camArrow, ray->list = list;
  }
  // Raises the button's touch-down event directly, with no pointer input or hit test involved.
  void press() { button->getComponent<DialogButton>()->TouchDown_Click_Event.invoke(button); }
};

// The faces at 1.5 and 2.2 lie on either side of the ray's reach.
TEST_F(Hitch, TheButtonShowsOnlyForTheNamedColliderInReach) {
  build(1.5f);
  run(2);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_TRUE(Log::contains("Ray hitting : PlaneHitch"));
  EXPECT_EQ(ray->getRayHitObject(), hitch);
  EXPECT_FALSE(camArrow->activeSelf());
  EXPECT_FALSE(list->activeSelf());
  // Moving away leaves it shown.
  tug->setPosition(Vec3(-10, 0, 0));
  steps(2);
  EXPECT_TRUE(button->activeSelf());

  build(2.2f);
  run(2);
  EXPECT_FALSE(button->activeSelf());

  build(1.5f);
  // The box is still in reach and still logged as hit, so only the name comparison can be keeping
  // the button hidden.
  hitch->setName("Fender");
  run(2);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(Log::contains("Ray hitting : Fender"));
}

// The ray starts from where the tug is now but points along the right axis it had at the start,
// here +x.
TEST_F(Hitch, TheRayKeepsTheDirectionTheTugFacedAtStart) {
  build(1.5f);
  hitch->setPosition(Vec3(0, 0, 2));  // ahead of the tug
  run(2);
  tug->setEulerAngles(Vec3(0, -90, 0));  // now its right axis points at the hitch
  // Makes sure the turn went the right way; otherwise the button could stay hidden merely because
  // the axis pointed away from the hitch.
  ASSERT_NEAR(tug->right().z, 1, 1e-4);
  steps(3);
  EXPECT_FALSE(button->activeSelf());
  tug->setPosition(Vec3(-2, 0, 0));  // the start direction, +x, meets it again
  // The near face is now at x = -0.5, again 1.5 from the tug at x = -2.
  hitch->setPosition(Vec3(0, 0, 0));
  steps(3);
  EXPECT_TRUE(button->activeSelf());
}

// The search has to find the hitch before the press. The press then releases the aeroplane's body,
// switches its joint on and swaps the guiding arrow for the camera arrow and the list.
TEST_F(Hitch, PressingTheButtonCouplesOnceAndStopsTheSearch) {
  build(1.5f);
  run(2);
  press();
  EXPECT_FALSE(ray->attachHinge);
  EXPECT_TRUE(joint->activeSelf());
  EXPECT_FALSE(planeBody->isKinematic());
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_TRUE(camArrow->activeSelf());
  EXPECT_TRUE(list->activeSelf());
  EXPECT_FLOAT_EQ(plane->wantedRpm, 300);
  // Both components go off, so the button neither takes another press nor goes on animating.
  EXPECT_FALSE(button->getComponent<DialogButton>()->enabled());
  EXPECT_FALSE(button->getComponent<Animation>()->enabled());
  // The search has stopped: nothing more is logged.
  Log::clear();
  steps(3);
  EXPECT_FALSE(Log::contains("Ray hitting"));
}

// Automatic playing is left at its default, so the clip starts with the scene. The object is
// returned so that the call can wrap its creation.
GameObject* withClip(GameObject* g, float length) {
  auto* a = g->addComponent<Animation>();
  a->addClip("Intro", length);
  a->defaultClip = "Intro";
  return g;
}

// The clips last 1 s and 2 s, and the checks fall at about 0.5, 1.5 and 2.5 s: neither has ended,
// then the first only, then both. Each component sits on the animated child but switches off the
// parent, which hides the whole intro.
TEST_F(Towing, IntrosHandOverWhenTheirAnimationEnds) {
  open();
  GameObject* parent = obj("Intro");
  GameObject* anim = withClip(obj("Clip", parent), 1.0f);
  GameObject* flug = obj("Flug", nullptr, false);
  anim->addComponent<FlugAnimationChek>()->flug = flug;
  GameObject* parent2 = obj("Intro2");
  GameObject* anim2 = withClip(obj("Clip2", parent2), 2.0f);
  GameObject* next = obj("Next", nullptr, false);
  auto* checker = anim2->addComponent<AnimationChecker>();
  checker->NextObjective = next;
  run();
  seconds(0.5);
  EXPECT_FALSE(flug->activeSelf());
  EXPECT_TRUE(parent->activeSelf());
  seconds(1.0);
  EXPECT_TRUE(flug->activeSelf());
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_FALSE(next->activeSelf());
  seconds(1.0);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(checker->destroy);
  EXPECT_FALSE(parent2->activeSelf());
}

// The trigger callback is called directly, so the result depends on the tag and the delay, not on
// physics contacts.
TEST_F(Towing, TheNextSetUpComesThreeSecondsAfterATaggedEntry) {
  open();
  GameObject* trigger = obj("Swap");
  auto* box = trigger->addComponent<BoxCollider>();
  box->setIsTrigger(true);
  auto* swap = trigger->addComponent<SecondTowAnimation>();
  swap->ObjectTag = "Tow";
  GameObject* prevTruck = obj("PrevTruck");
  GameObject* prevObj = obj("PrevObject");
  GameObject* prev2d = obj("Prev2d");
  GameObject* nextTruck = obj("NextTruck", nullptr, false);
  GameObject* nextObj = obj("NextObject", nullptr, false);
  swap->PreviousTruck_Tow = prevTruck, swap->Previous_Towing_Object = prevObj, swap->Previous_Tow_truck_2d = prev2d;
  swap->NextTruck_Tow = nextTruck, swap->NextTowing_Object = nextObj;
  GameObject* other = obj("Other");
  other->setTag("Player");
  auto* otherBox = other->addComponent<BoxCollider>();
  run();
  swap->onTriggerEnter(*otherBox);
  // Longer than the delay, so a swap wrongly started by the other tag would show by now.
  seconds(4);
  EXPECT_TRUE(prevTruck->activeSelf());
  EXPECT_FALSE(nextTruck->activeSelf());
  other->setTag("Tow");
  swap->onTriggerEnter(*otherBox);
  seconds(2.9);
  EXPECT_TRUE(prevTruck->activeSelf());
  // The trigger stays on through the wait and goes off only with the swap, between 2.9 and 3.1 s
  // after the entry.
  EXPECT_TRUE(box->enabled());
  seconds(0.2);
  for (GameObject* g : {prevTruck, prevObj, prev2d}) EXPECT_FALSE(g->activeSelf()) << g->name();
  for (GameObject* g : {nextTruck, nextObj}) EXPECT_TRUE(g->activeSelf()) << g->name();
  EXPECT_FALSE(box->enabled());
}

// Gives the signed turn about a unit axis, in degrees. A quaternion holds the sine of half the
// angle along its axis and the cosine in w: for 15 degrees about x, x is 0.131 and w is 0.991, so
// atan2 gives 7.5 degrees, doubled to 15.
float angleAbout(const GameObject* g, const Vec3& axis) {
  const Quat q = g->localRotation();
  return glm::degrees(2 * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
}

// The checks at 5.4 and 5.6 s bracket the moment the flag drops.
TEST_F(Towing, IntroWheelsSpinForFiveAndAHalfSecondsOfGameTime) {
  open(EngineConfig::codeOnly());
  GameObject* wheel = obj("Wheel");
  auto* spin = wheel->addComponent<TowAnimationRotateTyres>();
  run();
  seconds(5.4);
  EXPECT_TRUE(spin->tyre_rotation);
  seconds(0.2);
  EXPECT_FALSE(spin->tyre_rotation);
  // Taken after the flag has dropped; the rotation must then stay exactly equal, not just close.
  const Quat held = wheel->localRotation();
  steps(5);
  EXPECT_EQ(wheel->localRotation(), held);
}

// One controller feeds both spinners, and its throttle is set directly instead of through a pedal.
// At 0.99 neither may move at all.
TEST_F(Towing, WheelSpinnersTurnOnlyAtExactlyFullThrottle) {
  open();
  GameObject* truck = obj("Truck");
  parked(truck);
  auto* drive = truck->addComponent<CarController>();
  GameObject* suv = obj("SuvWheel");
  GameObject* towed = obj("TowedWheel");
  suv->addComponent<TowingTyre_Suv>()->drive_Controller = drive;
  towed->addComponent<Towing_Object_Tyre>()->drive_Controller = drive;
  run();
  drive->touchThrottle = 0.99f;
  steps(3);
  EXPECT_NEAR(angleAbout(suv, Vec3(1, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(angleAbout(towed, Vec3(0, 0, 1)), 0, 1e-4);
  drive->touchThrottle = 1;
  steps(3);
  // Three frames at 5 degrees each make 15. The two spinners turn about different local axes and
  // with opposite signs.
  EXPECT_NEAR(angleAbout(suv, Vec3(1, 0, 0)), 15, 1e-3);
  EXPECT_NEAR(angleAbout(towed, Vec3(0, 0, 1)), -15, 1e-3);
}

}  // namespace
}  // namespace dc
