// Free mode played in the city: each vehicle leaves its start under its
// own controls; an emptied drum comes back at the other spot and the count
// of finished jobs grows; the switch wheel brings out another vehicle with
// its message and HUD; pause holds game time and the truck.
#include "freemode/free_city.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "autoplay/heli_pilot.h"
#include "autoplay/truck_driver.h"
#include "platform/core/log.h"

namespace dc::test {
namespace {

// Drives the shipped free-mode scene from the outside: openFree loads it into a fresh engine, a
// driver or pilot added to the loop then works the vehicle's own inputs, and the tests check what
// is shown and where things stand. A driver belongs to the scene it was made for, so driveTruck
// comes after openFree. emptyDrumAt plays one whole job with the driver from driveTruck, and the
// respawn test runs it twice, to one spot and then to the other.
class FreeModePlay : public FreeCity {
 protected:
  static constexpr const char* kPickUp = "Vehicles/DrumTruck/JobHud/LiftControls/PickUpButton";
  static constexpr const char* kDrop = "Vehicles/DrumTruck/JobHud/LiftControls/DropButton";
  // Metres added to the route beyond its last waypoint, so that the point where the driver would
  // report done lies past the drum and the pick-up button can show while the truck is still
  // rolling.
  static constexpr float kPastTheBin = 12;

  std::unique_ptr<driver::TruckDriver> truck;
  std::unique_ptr<driver::HeliPilot> pilot;

  // The driver and the pilot go before the base class's own teardown, since both refer to objects
  // of the scene and were added to its loop.
  void TearDown() override {
    truck.reset();
    pilot.reset();
    FreeCity::TearDown();
  }
  driver::TruckDriver& driveTruck(const char* path) {
    truck = std::make_unique<driver::TruckDriver>(get(path));
    loop->add(*truck);
    return *truck;
  }
  // Unit heading on the ground: the height part of the forward vector is dropped before
  // normalizing, so a vehicle pitched on a slope still gives length 1.
  static Vec2 headingOf(const GameObject& g) { return glm::normalize(driver::ground(g.forward())); }

  // Drives the drum truck to the drum at spawn point k until the pick-up
  // button shows, then empties it with the lifter's buttons.
  void emptyDrumAt(int k) {
    const GameObject& spot = get(spawnPath(k));
    ASSERT_LT(glm::distance(get(kDrum).position(), spot.position()), 0.01f) << "the drum is not at spot " << k;
    driver::TruckDriver& d = *truck;
    const Vec2 along = headingOf(spot);
    std::optional<driver::Route> route = roads->route(d.position(), headingOf(d.truck()), spot.position(), along);
    ASSERT_TRUE(route) << "no road to spot " << k;
    // With along = (0, 1), a last waypoint at z = 100 is followed by one at z = 112.
    route->waypoints.push_back(route->waypoints.back() + Vec3(along.x, 0, along.y) * kPastTheBin);
    d.follow(*route);
    // The limit allows an average of 3 m/s plus 30 s: a 300 m route gets 130 s. The length is that
    // of the route before the extra waypoint, so those 12 m come out of the 30 s. The wait also
    // ends on done, so a truck that got stuck or ran past is reported by the next check at once.
    runUntil([&] { return shown(kPickUp) || d.done(); }, route->length / 3 + 30, "the pick-up button");
    ASSERT_TRUE(shown(kPickUp)) << "the truck stopped at " << d.position().x << ", " << d.position().z;
    // The truck is still following its route when the button shows, so it is held before the job
    // starts.
    d.hold();
    tap(kPickUp);
    EXPECT_FALSE(shown(kWheel)) << "the job hides the switch wheel";
    runUntil([&] { return shown(kDrop); }, 10, "the drop button");
    tap(kDrop);
    // The body is kinematic during the job; the truck can drive on only once physics moves it
    // again.
    runUntil([&] { return !bodyOf("Vehicles/DrumTruck").isKinematic(); }, 5, "the truck handed back");
  }
};

TEST_F(FreeModePlay, EachVehicleLeavesItsStart) {
  for (int vehicle : {0, 1}) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    truck.reset();
    openFree(vehicle);
    const char* path = vehicle == 0 ? kDrumTruck : kBucketTruck;
    ASSERT_TRUE(shown(path));
    EXPECT_TRUE(shown(std::string(path) + "/Hud/Canvas"));
    EXPECT_TRUE(shown(std::string(path) + "/Cameras/FollowCamera"));
    EXPECT_FALSE(shown("Main Camera"));
    driver::TruckDriver& d = driveTruck(path);
    const Vec3 from = d.position();
    const Vec2 ahead = headingOf(d.truck());
    driver::Route r;
    // A route made by hand, with no road search: two points, 40 m straight ahead of wherever the
    // vehicle starts.
    r.waypoints = {from, from + Vec3(ahead.x, 0, ahead.y) * 40.0f};
    d.follow(r);
    runUntil([&] { return d.done(); }, 30, "the truck 40 m on");
    EXPECT_TRUE(d.arrived()) << "stuck at " << d.position().x << ", " << d.position().z;
    // 35 rather than 40 leaves room for a stop a little short of the last point.
    EXPECT_GT(glm::distance(d.position(), from), 35);
  }
  openFree(2);
  ASSERT_TRUE(shown(kHeli));
  EXPECT_TRUE(shown("Jobs/Container")) << "the container waits for the helicopter";
  EXPECT_TRUE(shown("Jobs/DropOff")) << "and so does its drop-off";
  pilot = std::make_unique<driver::HeliPilot>(get(kHeli), engine->input());
  loop->add(*pilot);
  const Vec3 from = pilot->position();
  pilot->flyTo(from + Vec3(0, 0, 60));
  runUntil([&] { return pilot->hovering(); }, 90, "the helicopter 60 m on");
  EXPECT_GT(glm::distance(pilot->position(), from), 50);
}

TEST_F(FreeModePlay, AnEmptiedDrumComesBackAtTheOtherSpot) {
  openFree(0);
  driveTruck(kDrumTruck);
  const int first = manager().spawnIndex;
  ASSERT_TRUE(first == 0 || first == 1);
  // An ASSERT inside a helper only returns from that helper; this wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(emptyDrumAt(first));
  runUntil([&] { return manager().jobsDone == 1; }, 2, "the drum respawned");
  // Drums use spots 0 and 1, so 1 - first is the other one whichever the start picked.
  EXPECT_EQ(manager().spawnIndex, 1 - first);
  EXPECT_LT(glm::distance(get(kDrum).position(), get(spawnPath(1 - first)).position()), 0.01f);
  EXPECT_TRUE(shown("Jobs/Drum/Armed")) << "the drum is full again";
  EXPECT_FALSE(GameConstants::isDrumPicked);
  EXPECT_TRUE(shown(kWheel));
  // The same driver sets off again from where the first job left the truck.
  ASSERT_NO_FATAL_FAILURE(emptyDrumAt(1 - first));
  runUntil([&] { return manager().jobsDone == 2; }, 2, "the second drum respawned");
  EXPECT_EQ(manager().spawnIndex, first);
}

TEST_F(FreeModePlay, TheWheelSwitchesVehicleWithItsMessageAndHud) {
  openFree(0);
  EXPECT_FALSE(shown(kMessage)) << "no message at the start";
  tap(std::string(kWheel) + "/Helicopter");
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_TRUE(shown(kMessage));
  EXPECT_EQ(get(std::string(kMessage) + "/Text").getComponent<Text>()->text,
            "Bravo! Now use helicopter to continue doing the cleaning service in the city.");
  EXPECT_TRUE(shown(std::string(kHeli) + "/Hud"));
  EXPECT_FALSE(shown(kDrumTruck) || shown(std::string(kDrumTruck) + "/Hud/Canvas"));
  EXPECT_FALSE(shown(kDrum));
  tap(std::string(kMessage) + "/Ok");
  EXPECT_FALSE(shown(kMessage));
  tap(std::string(kWheel) + "/CleaningTruck");
  EXPECT_EQ(GameConstants::vehicle, 1);
  EXPECT_EQ(get(std::string(kMessage) + "/Text").getComponent<Text>()->text,
            "Perfect! Now use sweeper truck to continue doing the cleaning service in the city.");
  EXPECT_TRUE(shown(std::string(kBucketTruck) + "/Hud/Canvas") && shown("Jobs/Bucket"));
  EXPECT_FALSE(shown(kHeli) || shown("Jobs/DropOff"));
}

TEST_F(FreeModePlay, PauseHoldsGameTimeAndTheTruck) {
  openFree(0);
  driver::TruckDriver& d = driveTruck(kDrumTruck);
  const Vec3 from = d.position();
  const Vec2 ahead = headingOf(d.truck());
  driver::Route r;
  // Covering 60 m in the 4 s below would take 15 m/s, so the pause is meant to catch the truck
  // under way with route left to drive after Resume.
  r.waypoints = {from, from + Vec3(ahead.x, 0, ahead.y) * 60.0f};
  d.follow(r);
  run(4);
  tap(std::string(kCanvas) + "/PauseButton");
  ASSERT_TRUE(shown(kPausePanel));
  const double held = engine->time();
  const Vec3 at = d.position();
  run(2);
  // Exact equality on purpose: frames keep running during the pause, but none may add to game
  // time.
  EXPECT_EQ(engine->time(), held);
  EXPECT_LT(glm::distance(d.position(), at), 1e-3f);
  EXPECT_FALSE(shown(kWheel) || shown("Vehicles/DrumTruck/Hud/Canvas"));
  tap(std::string(kPausePanel) + "/Resume");
  run(2);
  EXPECT_GT(engine->time(), held);
  EXPECT_GT(glm::distance(d.position(), at), 1);
  EXPECT_TRUE(shown(kWheel) && shown("Vehicles/DrumTruck/Hud/Canvas"));

  // Restart from the pause panel: the scene again, running.
  tap(std::string(kCanvas) + "/PauseButton");
  tap(std::string(kPausePanel) + "/Restart");
  loop->frame();  // the driver lets go of the truck gone with the old scene
  EXPECT_EQ(sceneName(), ids::scene::FreeMode);
  // The restart was made from a paused game, so the time scale has to be back at 1.
  EXPECT_EQ(engine->timeScale(), 1);
  EXPECT_FALSE(shown(kPausePanel));
}

}  // namespace
}  // namespace dc::test
