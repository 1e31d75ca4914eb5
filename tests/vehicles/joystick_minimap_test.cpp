// The on-screen joysticks and their named axes, through real touches; the
// minimap's compass and current item.
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/minimap_compass.h"
#include "platform/vehicles/minimap_item.h"
#include "platform/vehicles/virtual_joystick.h"
#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

// Two sticks on a canvas whose reference height is half the screen's (scale
// 2): the left one ("Horizontal"/"Vertical") centred at (300, 200) on the
// screen, the right one ("H1"/"V1") at (980, 200); each 60 units (120 pixels) of travel.
struct JoystickTest : ::testing::Test {
  // Declared ahead of the Refs below, so it is destroyed after them: members go in reverse order.
  VehicleWorld world{60};
  Ref<VirtualJoystick> left, right;
  Ref<GameObject> leftKnob;

  void SetUp() override {
    GameObject* canvas = world.object("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = Vec2(640, 360);
    canvas->addComponent<RectTransform>();
    // Offsets are in canvas units from the middle of the 640 x 360 canvas: (320 - 170, 180 - 80)
    // is (150, 100), which at scale 2 is the screen point (300, 200) that kLeft holds.
    left = stick(canvas, "LeftStick", Vec2(-170, -80), "Horizontal", "Vertical");
    right = stick(canvas, "RightStick", Vec2(170, -80), "H1", "V1");
    leftKnob = left->knob;
    // Both sticks are fully wired by now: start() moves the scene into the engine and may be
    // called only once. The frame after it runs before any test queues a touch.
    world.start();
    world.frame();
  }
  VirtualJoystick* stick(GameObject* canvas, const char* name, Vec2 at, const char* h, const char* v) {
    GameObject* g = world.object(name, canvas);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = Vec2(130);
    g->addComponent<Image>();
    GameObject* knob = world.object(std::string(name) + "Knob", g);
    knob->addComponent<RectTransform>()->sizeDelta = Vec2(30);
    auto* j = g->addComponent<VirtualJoystick>();
    j->horizontalAxis = h;
    j->verticalAxis = v;
    j->knob = knob;
    return j;
  }
  // Queues one touch event in screen pixels and steps one frame, so the axes read after the call
  // already reflect it. A drag is a run of calls with the same finger number.
  void touch(int finger, TouchPhase phase, Vec2 p) {
    world.engine().input().queueTouch(finger, phase, p);
    world.frame();
  }
  // In canvas units, so half the distance in pixels that the finger moved.
  static Vec2 knobAt(const Ref<GameObject>& k) { return k->getComponent<RectTransform>()->anchoredPosition; }
};

constexpr Vec2 kLeft{300, 200};
constexpr Vec2 kRight{980, 200};

TEST_F(JoystickTest, AxesFollowTheFingerWithinTheUnitCircleAndSpringBack) {
  EXPECT_EQ(VirtualJoystick::axis("Horizontal"), 0);
  // 60 of the 120 pixels of travel gives an axis of 0.5, and the knob moves 60 / 2 = 30 canvas
  // units.
  touch(0, TouchPhase::Began, kLeft + Vec2(60, 0));
  EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(VirtualJoystick::axis("Vertical"), 0, 1e-4f);
  EXPECT_NEAR(knobAt(leftKnob).x, 30, 1e-3f) << "the knob follows, in canvas units";

  // Each offset is divided by 120, and a result longer than 1 is cut to length 1 with its
  // direction kept. (0, -90) gives -0.75; (240, 240) gives (2, 2), which shrinks to (0.70711,
  // 0.70711) and not to (1, 1).
  const struct {
    Vec2 offset, value;
  } drags[] = {
      {{0, -90}, {0, -0.75f}}, {{0, 500}, {0, 1}}, {{240, 240}, {0.70711f, 0.70711f}}, {{-12, 6}, {-0.1f, 0.05f}}};
  for (const auto& d : drags) {
    touch(0, TouchPhase::Moved, kLeft + d.offset);
    EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), d.value.x, 1e-4f) << d.offset.x << "," << d.offset.y;
    EXPECT_NEAR(VirtualJoystick::axis("Vertical"), d.value.y, 1e-4f) << d.offset.x << "," << d.offset.y;
  }

  // Lifted away from the centre, so the zeros below can only come from the release and not from
  // where the finger was.
  touch(0, TouchPhase::Ended, kLeft + Vec2(50, 50));
  EXPECT_EQ(VirtualJoystick::axis("Horizontal"), 0);
  EXPECT_EQ(VirtualJoystick::axis("Vertical"), 0);
  EXPECT_EQ(knobAt(leftKnob), Vec2(0)) << "the knob did not spring back";
}

TEST_F(JoystickTest, EachStickHasItsOwnAxesAndFinger) {
  // Each offset is exactly the full travel of 120 pixels along one axis, so the used axis reads 1
  // or -1 and the same stick's other axis stays at 0.
  touch(0, TouchPhase::Began, kLeft + Vec2(0, 120));
  touch(1, TouchPhase::Began, kRight + Vec2(-120, 0));
  EXPECT_NEAR(VirtualJoystick::axis("Vertical"), 1, 1e-4f);
  EXPECT_NEAR(VirtualJoystick::axis("H1"), -1, 1e-4f);
  EXPECT_EQ(VirtualJoystick::axis("V1"), 0);
  EXPECT_EQ(VirtualJoystick::axis("Horizontal"), 0);
  EXPECT_EQ(VirtualJoystick::axis("Jump"), 0) << "no stick has that axis";

  touch(1, TouchPhase::Ended, kRight);
  EXPECT_EQ(VirtualJoystick::axis("H1"), 0);
  EXPECT_NEAR(VirtualJoystick::axis("Vertical"), 1, 1e-4f) << "the other finger's release let go of this stick";
}

TEST_F(JoystickTest, SticksSharingAnAxisAddUpAndADisabledStickCountsForNothing) {
  // Renamed after the world has started: the new name has to count without a restart.
  right->horizontalAxis = "Horizontal";
  touch(0, TouchPhase::Began, kLeft + Vec2(60, 0));
  touch(1, TouchPhase::Began, kRight + Vec2(90, 0));
  EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), 1, 1e-4f) << "0.5 + 0.75, kept within -1 .. 1";
  // -36 / 120 is -0.3, and 0.5 - 0.3 leaves 0.2: sticks pulling opposite ways partly cancel.
  touch(1, TouchPhase::Moved, kRight + Vec2(-36, 0));
  EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), 0.2f, 1e-4f);

  // No frame is stepped between switching the stick and reading the axis, so the change has to
  // show at once.
  right->gameObject().setActive(false);
  EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), 0.5f, 1e-4f);
  // Finger 1 was never lifted. Had the stick kept its old value, the sum would be 0.2 again.
  right->gameObject().setActive(true);
  EXPECT_NEAR(VirtualJoystick::axis("Horizontal"), 0.5f, 1e-4f) << "came back released";
}

// ---- minimap

TEST(Minimap, CompassHangsOverItsTargetLookingDown) {
  VehicleWorld world(60);
  GameObject* truck = world.object("Truck");
  truck->setPosition(Vec3(10, 1, -5));
  // The yaw must not shift the map: it is expected straight above the truck, at y = 1 + 80 = 81.
  truck->setEulerAngles(Vec3(0, 40, 0));
  GameObject* map = world.object("MapCamera");
  auto* compass = map->addComponent<MinimapCompass>();
  compass->target = truck;
  compass->height = 80;
  world.start();
  world.frame();
  EXPECT_NEAR(glm::distance(map->position(), Vec3(10, 81, -5)), 0, 1e-4f);
  EXPECT_NEAR(map->forward().y, -1, 1e-5f);
  truck->setPosition(Vec3(-3, 2, 7));
  // The map catches up within the single frame that follows, at the new height 2 + 80 = 82.
  world.frame();
  EXPECT_NEAR(glm::distance(map->position(), Vec3(-3, 82, 7)), 0, 1e-4f);
}

// The map follows whichever vehicle is listed and active, its mark on the
// vehicle pointing its heading, and hides while no vehicle is out.
TEST(Minimap, FollowsTheActiveVehicleWithItsMarkAndHidesWithoutOne) {
  VehicleWorld world(60);
  GameObject* truck = world.object("Truck");
  truck->setPosition(Vec3(10, 1, -5));
  truck->setEulerAngles(Vec3(0, 90, 0));  // heading east (+x)
  GameObject* heli = world.object("Heli");
  heli->setPosition(Vec3(-40, 30, 60));
  heli->setActive(false);
  GameObject* map = world.object("Minimap");
  auto* compass = map->addComponent<MinimapCompass>();
  // A child of the compass's object: hiding the map turns off this camera while the compass's own
  // object stays active and can bring it back.
  GameObject* mapCamera = world.object("MapCamera", map);
  auto* mark = world.object("VehicleMark", map)->addComponent<LineRenderer>();
  // The helicopter is listed first but inactive, so the truck is the one to follow for now. The
  // test leaves target unset; the compass fills it in.
  compass->vehicles = {heli, truck};
  compass->vehicleMarker = mark;
  world.start();
  world.frame();
  EXPECT_EQ(compass->target.get(), truck);
  EXPECT_NEAR(glm::distance(map->position(), Vec3(10, 1 + compass->height, -5)), 0, 1e-4f);
  // An ASSERT, since the next line indexes both points.
  ASSERT_EQ(mark->positionCount(), 2u);
  const Vec3 tail = mark->positions[0], tip = mark->positions[1];
  EXPECT_GT(tip.x, tail.x) << "the arrowhead points the way the truck heads";
  EXPECT_NEAR(tip.z, -5, 1e-3f);
  // The mark's middle lies a tenth of markerSize ahead of the vehicle. With the truck heading
  // along +x that shifts x alone, and z stays at -5.
  EXPECT_NEAR(0.5f * (tail.x + tip.x), 10 + 0.1f * compass->markerSize, 1e-3f);
  EXPECT_LT(tip.y, -100) << "on the map layer under the world";
  EXPECT_TRUE(mapCamera->activeSelf());

  // The truck stays active too, so the earlier entry in the list has to win over the vehicle
  // already being followed.
  heli->setActive(true);  // the helicopter takes off: the map goes with it
  world.frame();
  EXPECT_EQ(compass->target.get(), heli);
  EXPECT_NEAR(glm::distance(map->position(), Vec3(-40, 30 + compass->height, 60)), 0, 1e-4f);

  // With no listed vehicle active, the target must be cleared and not left on the last one.
  heli->setActive(false);
  truck->setActive(false);
  world.frame();
  EXPECT_EQ(compass->target.get(), nullptr);
  EXPECT_FALSE(mapCamera->activeSelf()) << "no map while nothing is driven";
  truck->setActive(true);
  world.frame();
  EXPECT_TRUE(mapCamera->activeSelf());
}

// The objective's mark stays on the map: past the edge it waits where the
// way to the objective leaves the map.
TEST(Minimap, ObjectiveMarkIsHeldAtTheEdgeTowardAnObjectiveOffTheMap) {
  struct Case {
    Vec3 objective;
    // A point on the ground plane: its y holds the world z.
    Vec2 mark;
  };
  const Vec3 centre(100, 0, 100);
  // With a half-width of 50 the map spans 50 to 150 in x and z. An offset beyond that is scaled
  // until its larger part is 50: (0, 0, 300) is (-100, 200) from the centre, times 50 / 200 is
  // (-25, 50), so the mark is at (75, 150). The last case has no direction to scale along and must
  // still give the centre.
  const Case cases[] = {
      {{120, 5, 80}, {120, 80}},    // on the map: where it is
      {{300, 0, 100}, {150, 100}},  // due east, far
      {{100, 0, -100}, {100, 50}},  // due south
      {{0, 0, 300}, {75, 150}},     // north-west, the z edge first
      {{100, 0, 100}, {100, 100}},  // under the vehicle
  };
  for (const Case& c : cases) {
    const Vec3 m = MinimapCompass::markPoint(centre, c.objective, 50);
    EXPECT_NEAR(m.x, c.mark.x, 1e-3f) << c.objective.x << "," << c.objective.z;
    EXPECT_NEAR(m.z, c.mark.y, 1e-3f) << c.objective.x << "," << c.objective.z;
    // The objective's own height is dropped: the first case's 5 must not show up here.
    EXPECT_EQ(m.y, MinimapCompass::kMapLayer);
  }
}

TEST(Minimap, CurrentItemIsTheFirstLiveOne) {
  VehicleWorld world(60);
  GameObject* a = world.object("SiteA");
  a->addComponent<MinimapItem>();
  GameObject* b = world.object("SiteB");
  b->addComponent<MinimapItem>();
  world.start();
  EXPECT_EQ(&MinimapItem::current()->gameObject(), a);
  // Read again without stepping a frame, so current() has to notice the deactivation immediately
  // and move on to the next item.
  a->setActive(false);
  EXPECT_EQ(&MinimapItem::current()->gameObject(), b);
  b->setActive(false);
  EXPECT_EQ(MinimapItem::current(), nullptr);
}

}  // namespace
}  // namespace dc::test
