// The towing scene from the real assets: each level couples its vehicle, the
// tow vehicle drives it to the destination on its own pedal, and the
// destination's trigger judges the delivery.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "career/pick_point_objective.h"
#include "controls/dialog_button.h"
#include "machinery/towing/my_ray_caster.h"
#include "navigation/objective_beacon.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/minimap_compass.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

// Owns one engine with the towing scene loaded for one saved level. The loops below create a new
// one on each pass, so no level inherits positions or spent triggers from the one before.
class TowingScene {
 public:
  // The level has to be saved before the scene loads, because the scene chooses its vehicle by it.
  // A failed load is recorded with ADD_FAILURE, since gtest's ASSERT macros cannot be used in a
  // constructor. The last call runs one second of game time, so tests begin with the scene already
  // under way.
  explicit TowingScene(int level) {
    GameConstants::resetToInitialValues();
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    Prefs::setInt(keys::level, level);
    if (auto err = engine_->loadSceneNow(ids::scene::Towing)) ADD_FAILURE() << err->what();
    step(1);
  }
  // The engine goes first, so the scene is gone before the shared constants return to their
  // initial values for the next test.
  ~TowingScene() {
    engine_.reset();
    GameConstants::resetToInitialValues();
  }
  GameObject* find(const std::string& path) const { return engine_->activeScene()->findPath(path); }
  void step(double seconds) {
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 3.2 s gives 192 frames and 0.1 s gives 6.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine_->step(1.0 / 60);
  }
  // Holds a pedal ("Accelerator" or "Brake") of the vehicle at `path` until
  // `done` or the time runs out.
  template <class Done>
  bool holdUntil(const std::string& path, const char* pedalName, double seconds, Done done) {
    GameObject* pedal = find(path + "/Hud/" + pedalName);
    // A missing pedal counts as not done, so the caller's ASSERT_TRUE reports it.
    if (!pedal) return false;
    pedal->sendMessage("clickStart");
    // `done` is asked before each frame, so a condition that already holds costs no frames; 60 s
    // allows at most 3600. It is asked once more after the pedal is released, so a callback with
    // side effects must bear being called again without a frame in between.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine_->step(1.0 / 60);
    pedal->sendMessage("clickEnd");
    return done();
  }
  template <class Done>
  bool driveUntil(const std::string& path, double seconds, Done done) {
    return holdUntil(path, "Accelerator", seconds, done);
  }
  // A destination judges a delivery once: its trigger is then switched off.
  static bool delivered(GameObject* goal) { return !goal->getComponent<BoxCollider>()->enabled(); }
  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
};

TEST(TowingScene, EachRoadLevelTowsItsVehicleToTheDestination) {
  struct Case {
    int level;
    const char* vehicle;
  } cases[] = {{1, "TowedCar"}, {2, "TowedBus"}, {3, "TowedJeep"}, {5, "TowedBus"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TowingScene s(c.level);
    GameObject* truck = s.find("Road/TowTruck");
    ASSERT_TRUE(truck && truck->activeInHierarchy());
    EXPECT_FALSE(s.find("FlugTowAnimation")->activeSelf());
    EXPECT_EQ(s.find("Canvas/LevelText")->getComponent<TextMesh3D>()->text, std::to_string(c.level));
    GameObject* towed = s.find(std::string("Road/Towed/") + c.vehicle);
    ASSERT_TRUE(towed->activeSelf());
    EXPECT_EQ(truck->getComponent<HingeJoint>()->connectedBody(), towed->getComponent<Rigidbody>());
    GameObject* goal = s.find("Road/Destination");
    // The truck passes through first; only the towed vehicle completes the point.
    bool truckIn = false;
    ASSERT_TRUE(s.driveUntil("Road/TowTruck", 60, [&] {
      if (!truckIn && truck->position().z > goal->position().z - 2) {
        truckIn = true;
        EXPECT_FALSE(s.delivered(goal)) << "judged before the towed vehicle arrived";
      }
      return s.delivered(goal);
    }));
    EXPECT_EQ(s.find("ObjectiveCanvas/ObjectiveStrip")->getComponent<TextMesh3D>()->text, "Vehicle delivered");
    EXPECT_GT(towed->position().z, 60);  // pulled along from behind the truck
    // Its rendered wheels rolled along at their colliders' poses.
    for (const char* wheel : {"FrontLeft", "RearRight"}) {
      const std::string at = std::string("Road/Towed/") + c.vehicle + "/Wheels/" + wheel;
      const auto* collider = s.find(at)->getComponent<WheelCollider>();
      Vec3 position;
      Quat rotation;
      collider->getWorldPose(position, rotation);
      const GameObject* hub = s.find(at + "/Hub");
      EXPECT_NEAR(glm::distance(hub->position(), position), 0, 1e-3f) << wheel;
      EXPECT_NEAR(std::abs(glm::dot(hub->rotation(), rotation)), 1, 1e-5f) << wheel;
      EXPECT_GT(std::abs(collider->spin()), 1) << wheel << " did not roll";
    }
  }
}

TEST(TowingScene, AeroplaneLevelsCoupleByTheHitchButtonAndDeliverTheAeroplane) {
  for (int level : {4, 6}) {
    SCOPED_TRACE(level);
    TowingScene s(level);
    EXPECT_FALSE(s.find("Road/TowTruck")->activeSelf());
    TextMesh3D* strip = s.find("ObjectiveCanvas/ObjectiveStrip")->getComponent<TextMesh3D>();
    EXPECT_EQ(strip->text, "Objective: Tow Aeroplane at Destination");
    for (const char* v : {"TowedCar", "TowedBus", "TowedJeep"})
      EXPECT_FALSE(s.find(std::string("Road/Towed/") + v)->activeSelf()) << v;
    ASSERT_TRUE(s.find("FlugTowAnimation")->activeSelf());
    // With the second already run by the constructor, the scene is now 4.2 s old.
    s.step(3.2);  // the intro hands over
    EXPECT_FALSE(s.find("FlugTowAnimation")->activeSelf());
    ASSERT_TRUE(s.find("Flug")->activeSelf());
    GameObject* button = s.find("Flug/HingeButton");
    EXPECT_FALSE(button->activeSelf());
    GameObject* tug = s.find("Flug/Tug");
    // Driving forwards brings the tug's ray to the aeroplane's hitch, and the button's appearance
    // ends the drive. On a timeout the message gives the tug's position.
    ASSERT_TRUE(s.driveUntil("Flug/Tug", 30, [&] { return button->activeSelf(); }))
        << "tug at " << tug->position().x << ", " << tug->position().z;
    auto* tugCar = tug->getComponent<CarController>();
    // The tug is braked almost to a stop before coupling. The absolute value is needed because the
    // speed is signed and rolling backwards would otherwise pass as slow.
    ASSERT_TRUE(s.holdUntil("Flug/Tug", "Brake", 5, [&] { return std::abs(tugCar->signedSpeed()) < 0.2f; }));
    auto* touch = button->getComponent<DialogButton>();
    touch->TouchDown_Click_Event.invoke(button);
    EXPECT_FALSE(tug->getComponent<MyRayCaster>()->attachHinge);
    EXPECT_TRUE(s.find("Flug/TowBar")->activeSelf());
    EXPECT_FALSE(s.find("Flug/Aeroplane")->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(touch->enabled());

    // Coupled, the aeroplane trails the tug to its own destination. The tug
    // passes through first; the point is judged once the fuselage is in it,
    // and not by the road vehicles' destination.
    GameObject* plane = s.find("Flug/Aeroplane");
    GameObject* fuselage = s.find("Flug/Aeroplane/Fuselage");
    GameObject* goal = s.find("Flug/PlaneDestination");
    // The edge of the trigger that the tug meets first, going towards +z: with a centre at 100 and
    // a depth of 10 it would be 95. This sum and the next take each box as centred on its object
    // and unscaled.
    const float goalNear = goal->position().z - goal->getComponent<BoxCollider>()->size().z / 2;
    const float noseAhead = fuselage->getComponent<BoxCollider>()->size().z / 2;
    bool tugIn = false, judgedEarly = false;
    const auto judged = [&] {
      // Stays true once set, although the tug may have left the trigger again by the time the
      // aeroplane is judged.
      tugIn = tugIn || tug->position().z > goalNear;
      // The aeroplane counts as outside while its nose, the fuselage's centre plus half its
      // length, is short of the near edge. The strip's text is checked as well as the trigger,
      // because the road destination reports on the same strip. `judgedEarly` is never cleared, so
      // a later, proper delivery cannot hide an early one.
      const bool planeOut = fuselage->position().z + noseAhead < goalNear;
      if (planeOut && (s.delivered(goal) || strip->text == "Vehicle delivered")) judgedEarly = true;
      return s.delivered(goal);
    };
    ASSERT_TRUE(s.driveUntil("Flug/Tug", 60, judged))
        << "tug at " << tug->position().x << ", " << tug->position().z << "; aeroplane at " << plane->position().x
        << ", " << plane->position().z;
    EXPECT_TRUE(tugIn);
    EXPECT_FALSE(judgedEarly) << "judged before the aeroplane arrived";
    EXPECT_EQ(strip->text, "Vehicle delivered");
    // The road destination's trigger must still be enabled, so the delivery was not judged there.
    EXPECT_FALSE(s.delivered(s.find("Road/Destination")));
  }
}

// The beacon and the map's objective stand on the destination of the job
// being driven: the road one for the tow truck, the aeroplane's for the tug
// once the intro hands over (and nothing during the intro, with no vehicle out).
TEST(TowingScene, TheBeaconAndTheMapMarkTheDueDestination) {
  struct Case {
    int level;
    const char *vehicle, *goal;
  } cases[] = {{1, "Road/TowTruck", "Road/Destination"}, {4, "Flug/Tug", "Flug/PlaneDestination"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TowingScene s(c.level);
    auto* beacon = s.find("Beacon")->getComponent<ObjectiveBeacon>();
    auto* compass = s.find("Minimap")->getComponent<MinimapCompass>();
    if (c.level == 4) {
      EXPECT_FALSE(beacon->standing());
      s.step(3.2);
    }
    ASSERT_TRUE(s.find(c.vehicle)->activeInHierarchy());
    EXPECT_TRUE(beacon->standing());
    EXPECT_EQ(beacon->target.get(), s.find(c.goal));
    EXPECT_EQ(beacon->viewer.get(), s.find(c.vehicle));
    EXPECT_EQ(compass->objective.get(), s.find(c.goal));
    EXPECT_EQ(compass->target.get(), s.find(c.vehicle));
  }
}

// Hooking up: the tow chain swings from hanging under the hook back onto the
// towed vehicle's front over the loading clip, then the chain that stays
// takes its place; the HUD's hint goes 7 s after the truck comes out.
TEST(TowingScene, HookingUpSwingsTheChainOntoTheVehicleAndTheHintGoes) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    TowingScene s(level);
    GameObject* hoist = s.find("Road/TowTruck/Loading/Hoist");
    GameObject* chain = s.find("Road/TowTruck/Looks/TowChain");
    ASSERT_TRUE(hoist && hoist->activeInHierarchy());
    EXPECT_FALSE(chain->activeSelf());
    const Vec3 down(0, -1, 0);
    const auto swing = [&](const GameObject* g) { return glm::degrees(std::acos(glm::dot(-g->up(), down))); };
    // The scene has run 1 s of the 2.5 s clip: the chain is two fifths over.
    EXPECT_NEAR(swing(hoist), 49 * 0.4f, 2);
    s.step(0.5);
    EXPECT_NEAR(swing(hoist), 49 * 0.6f, 2);
    s.step(1.1);
    EXPECT_FALSE(s.find("Road/TowTruck/Loading")->activeSelf());
    ASSERT_TRUE(chain->activeInHierarchy());
    EXPECT_NEAR(swing(chain), 49, 2);
    // The chain's end is at the front of the vehicle coupled at this level.
    GameObject* towed = s.find(level == 1 ? "Road/Towed/TowedCar" : "Road/Towed/TowedBus");
    const auto* hull = s.find(towed->name() == "TowedCar" ? "Road/Towed/TowedCar/Hull" : "Road/Towed/TowedBus/Hull")
                           ->getComponent<BoxCollider>();
    const Vec3 front = towed->transformPoint(Vec3(0, 0, hull->size().z / 2));
    const Vec3 end = chain->transformPoint(Vec3(0, -1.06f, 0));
    EXPECT_LT(std::abs(end.z - front.z), 0.25f);
    EXPECT_GT(end.y, towed->position().y - 0.3f);

    ASSERT_TRUE(s.find("Road/TowTruck/Hud/TowHint"));
    s.step(4.2);  // 6.8 s out
    EXPECT_TRUE(s.find("Road/TowTruck/Hud/TowHint"));
    s.step(0.3);
    EXPECT_FALSE(s.find("Road/TowTruck/Hud/TowHint"));
  }
}

// The towed vehicle's tyres turn on past their roll by 5 degrees a frame, the
// way the vehicle rolls, while the tow truck's pedal is full down, and not
// otherwise: the car's and the bus's about their own z (laid along the axle),
// the jeep's about their own x (the axle).
TEST(TowingScene, TheTowedTyresTurnWhileTheTowTrucksPedalIsDown) {
  struct Case {
    int level;
    const char* vehicle;
  } cases[] = {{1, "TowedCar"}, {3, "TowedJeep"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vehicle);
    TowingScene s(c.level);
    const std::string wheel = std::string("Road/Towed/") + c.vehicle + "/Wheels/RearLeft";
    GameObject* tyre = s.find(wheel + "/Hub/Tyre");
    const Quat rest = tyre->localRotation();
    // The turn in the hub's frame, about its axle (+x: forward roll is positive).
    const auto turned = [&] {
      const Quat q = tyre->localRotation() * glm::inverse(rest);
      const Vec3 axis = glm::axis(q);
      return glm::degrees(glm::angle(q)) * (axis.x < 0 ? -1.0f : 1.0f);
    };
    s.step(0.5);
    EXPECT_NEAR(turned(), 0, 1e-3f) << "turned with the pedal up";
    GameObject* pedal = s.find("Road/TowTruck/Hud/Accelerator");
    pedal->sendMessage("clickStart");
    s.step(0.25);  // 15 frames
    EXPECT_NEAR(turned(), 75, 0.5f);
    pedal->sendMessage("clickEnd");
    s.step(0.25);
    EXPECT_NEAR(turned(), 75, 0.5f);
    EXPECT_GT(s.find(wheel)->getComponent<WheelCollider>()->spin(), 0) << "rolling forward, the same way";
  }
}

// Three seconds after the road vehicle is delivered, the road set-up (the tow
// truck, the towed vehicles, the top camera) gives way to the second tow: the
// tug and the aeroplane, whose destination the beacon and the map then mark.
TEST(TowingScene, ADeliveryHandsOverToTheSecondTowTheAeroplane) {
  TowingScene s(1);
  GameObject* goal = s.find("Road/Destination");
  ASSERT_TRUE(s.driveUntil("Road/TowTruck", 60, [&] { return s.delivered(goal); }));
  s.step(2.8);
  EXPECT_TRUE(s.find("Road/TowTruck")->activeSelf());
  EXPECT_FALSE(s.find("Flug")->activeSelf());
  s.step(0.4);
  EXPECT_FALSE(s.find("Road/TowTruck")->activeSelf());
  EXPECT_FALSE(s.find("Road/Towed")->activeSelf());
  EXPECT_FALSE(s.find("Road/Plow2dCamera")->activeSelf());
  ASSERT_TRUE(s.find("Flug/Tug")->activeInHierarchy());
  EXPECT_FALSE(s.find("Handover")->getComponent<BoxCollider>()->enabled());
  s.step(0.1);
  EXPECT_EQ(s.find("Beacon")->getComponent<ObjectiveBeacon>()->target.get(), s.find("Flug/PlaneDestination"));
  EXPECT_EQ(s.find("Minimap")->getComponent<MinimapCompass>()->target.get(), s.find("Flug/Tug"));
  GameObject* tug = s.find("Flug/Tug");
  const float z = tug->position().z;
  ASSERT_TRUE(s.driveUntil("Flug/Tug", 3, [&] { return tug->position().z > z + 3; }));  // the tug drives
}

TEST(TowingScene, TheBackButtonOpensTheModeMenu) {
  TowingScene s(1);
  ASSERT_EQ(s.find("Canvas")->sendMessage("hookLoadGameMode"), 1);
  // The scene change gets six frames to take effect before the active scene's name is read.
  s.step(0.1);
  EXPECT_EQ(s.engine().activeScene()->name(), ids::scene::GameMode);
}

}  // namespace
}  // namespace dc::test
