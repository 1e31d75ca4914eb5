#pragma once
// The first garbage truck's jobs in the career city, one routine a step:
// drive by road to the bin at a spawn point, empty it with the lifter's
// buttons, drive to the yard and back into the bay, dump the load; and the
// two ways a level ends badly, into a parked car or down the slipway into
// the river. Every step drives the truck through its own inputs, presses the
// HUD's buttons with a finger and waits the game's own time.
//
// A mix-in over the career fixture (PlayTruck1<> is CareerCity with these
// routines), so a level that uses more vehicles can stack the other
// vehicles' routines on the same fixture. Run each step under
// ASSERT_NO_FATAL_FAILURE: a step that fails stops there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "career/career_city.h"
#include "platform/bodies/rigidbody.h"
#include "support/driver/truck_driver.h"

namespace dc::test {

template <class City = CareerCity>
class PlayTruck1 : public City {
 protected:
  using City::engine;
  using City::find;
  using City::get;
  using City::loop;
  using City::roads;
  using City::runUntil;
  using City::shown;
  using City::slider;
  using City::tap;

  static constexpr const char* kTruck = CareerCity::kDrumTruck;
  static constexpr const char* kDriveControls = "Vehicles/DrumTruck/Hud/Canvas";
  static constexpr const char* kPickUp = "Vehicles/DrumTruck/JobHud/LiftControls/PickUpButton";
  static constexpr const char* kDrop = "Vehicles/DrumTruck/JobHud/LiftControls/DropButton";
  static constexpr const char* kDump = "Vehicles/DrumTruck/JobHud/DumpButton";
  static constexpr const char* kDrum = "Jobs/Drum";
  static constexpr const char* kBayPose = "GarbageYard/Truck1BayPose";
  static constexpr const char* kSlipway = "Sites/Slipway";

  // The job's waits as the player sees them (s): pick-up to the drop button,
  // drop to the truck handed back, dump to the release.
  static constexpr double kLiftTime = 7.8, kLowerTime = 3.3, kDumpTime = 6;
  static constexpr double kTimeSlack = 0.05;  // two frames

  static constexpr float kPastTheBin = 12;  // the route runs on past the bin (m)

  // Opens the level as the fixture does, with no driver yet.
  void openLevel(int number, int completed = 0, const std::string& controls = "Arrow", int paint = 0) {
    driver_.reset();
    City::openLevel(number, completed, controls, paint);
  }

  // The driver at the wheel of the first truck, made when first asked for
  // in each opened level.
  driver::TruckDriver& truck1() {
    if (!driver_) {
      driver_ = std::make_unique<driver::TruckDriver>(get(kTruck));
      loop->add(*driver_);
    }
    return *driver_;
  }
  Rigidbody& truck1Body() {
    GameObject& truck = get(kTruck);
    return *truck.getComponent<Rigidbody>();
  }

  static std::string levelPath() { return "Levels/Level" + std::to_string(GameConstants::loadedLevel + 1); }
  static Vec2 headingOf(const GameObject& g) { return glm::normalize(driver::ground(g.forward())); }
  static Vec3 onGround(Vec2 p, float y) { return Vec3(p.x, y, p.y); }

  // Drives by road to the bin at the level's spawn point k, arriving along
  // the spawn's lane so the truck's front runs into the bin's trigger, until
  // the pick-up button shows and the truck stands held by the job.
  void driveToBin(int k) {
    const GameObject& spot = get(levelPath() + "/SpawnPoints/" + std::to_string(k));
    const GameObject& drum = get(kDrum);
    ASSERT_TRUE(drum.activeInHierarchy()) << "no bin out for spawn point " << k;
    ASSERT_LT(glm::distance(drum.position(), spot.position()), 0.01f) << "the bin is not at spawn point " << k;
    driver::TruckDriver& d = truck1();
    const Vec2 along = headingOf(spot);
    std::optional<driver::Route> route = roads->route(d.position(), headingOf(d.truck()), spot.position(), along);
    ASSERT_TRUE(route) << "no road to spawn point " << k;
    route->waypoints.push_back(route->waypoints.back() + onGround(along, 0) * kPastTheBin);
    d.follow(*route);
    const double limit = route->length / 3 + 30;
    runUntil([&] { return shown(kPickUp) || d.done(); }, limit,
             "the pick-up button at spawn point " + std::to_string(k));
    ASSERT_TRUE(shown(kPickUp)) << "the truck " << (d.stuck() ? "got stuck" : "stopped") << " at " << d.position().x
                                << ", " << d.position().z << " short of the bin at spawn point " << k;
    d.hold();
    EXPECT_TRUE(truck1Body().isKinematic()) << "the job holds the truck";
    EXPECT_FALSE(shown(kDriveControls));
  }

  // The drum job by its buttons: pick up, wait for the drop button, drop,
  // wait until the truck is handed back; the slider moves one step then.
  void emptyBin() {
    const float before = slider();
    tap(kPickUp);
    const double pickedUp = loop->time();
    runUntil([&] { return shown(kDrop); }, kLiftTime + 1, "the drop button");
    EXPECT_NEAR(loop->time() - pickedUp, kLiftTime, kTimeSlack);
    EXPECT_EQ(slider(), before) << "the slider moves only when the truck is handed back";
    tap(kDrop);
    const double dropped = loop->time();
    runUntil([&] { return !truck1Body().isKinematic(); }, kLowerTime + 1, "the truck handed back");
    EXPECT_NEAR(loop->time() - dropped, kLowerTime, kTimeSlack);
    EXPECT_TRUE(shown(kDriveControls));
    EXPECT_FALSE(shown(kPickUp) || shown(kDrop));
    EXPECT_FLOAT_EQ(slider() - before, 1 / GameConstants::divider);
  }

  // Drives by road to the yard's gate, turns in, round on the apron and
  // stops facing the gate in line with the first truck's bay; backs up into
  // the bay until the dump button shows (the bay's trigger puts the truck in
  // its pose: no placing by the driver is needed).
  void driveToYardAndDock() {
    GameObject& yard = get(CareerCity::kYard);
    driver::TruckDriver& d = truck1();
    // In the yard's own ground frame: the gate at (0, -40), the street in
    // front of it at z = -50, the bay's pose at (-15, 21.2) facing the gate.
    // The truck keeps a lane's offset right of these lines: in at x = 3,
    // round a U-turn of 9 m and back toward the gate on the bay's line x = -15.
    const auto world = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
    ASSERT_NO_FATAL_FAILURE(driveRightTurnOffStreet(world(0, -50), world(0, 11), {world(-12, 11), world(-12, -2)}));
    ASSERT_FALSE(shown(kDump)) << "docked driving forwards";

    const GameObject& pose = get(kBayPose);
    const Vec2 behind = -headingOf(pose);
    // Far enough back that the truck's rear sensor reaches into the bay.
    const Vec2 inBay = driver::ground(pose.position()) + behind * 0.8f;
    d.reverseTo(onGround(inBay, d.position().y));
    runUntil([&] { return shown(kDump) || d.done(); }, 40, "backing into the bay");
    ASSERT_TRUE(shown(kDump)) << "backed up to " << d.position().x << ", " << d.position().z << " and missed the bay";
    d.hold();
    EXPECT_LT(glm::distance(d.position(), pose.position()), 1e-3f) << "the bay puts the truck in its pose";
    EXPECT_TRUE(truck1Body().isKinematic());
    EXPECT_FALSE(shown(kDriveControls));
    EXPECT_TRUE(CareerModeManager::TaskDone());
  }

  // The dump button, then the wait until the yard hands the truck back.
  void dumpAtYard() {
    tap(kDump);
    const double pressed = loop->time();
    runUntil([&] { return !truck1Body().isKinematic(); }, kDumpTime + 1, "the truck released after the dump");
    EXPECT_NEAR(loop->time() - pressed, kDumpTime, kTimeSlack);
    EXPECT_FALSE(shown(kDump));
  }

  // Drives on along the truck's street into the first car parked by the
  // kerb ahead of it.
  void crashIntoParkedCar() {
    driver::TruckDriver& d = truck1();
    const Vec2 here = driver::ground(d.position()), ahead = headingOf(d.truck());
    const GameObject* car = nullptr;
    float nearest = 1e9f;
    for (GameObject* g : GameObject::findGameObjectsWithTag("TrafficCar")) {
      const Vec2 to = driver::ground(g->position()) - here;
      const float along = glm::dot(to, ahead), aside = glm::dot(to, driver::rightOf(ahead));
      if (along > 12 && along < nearest && aside > 2 && aside < 5) {
        nearest = along;
        car = g;
      }
    }
    ASSERT_TRUE(car) << "no car parked ahead of the truck";
    const Vec2 at = driver::ground(car->position());
    driver::Route r;
    r.waypoints = {d.position(), onGround(here + ahead * (nearest - 8), d.position().y),
                   onGround(at + ahead * 4.0f, d.position().y)};
    d.follow(r);
    runUntil([&] { return GameConstants::crashed || shown(CareerCity::kLevelFailed); }, 30,
             "a crash into " + car->path());
  }

  // Drives by road to the slipway off the riverside street and down it into
  // the water.
  void driveIntoTheRiver() {
    const GameObject& top = get(kSlipway);
    const Vec2 down = headingOf(top), from = driver::ground(top.position());
    // The slipway starts at the street's kerb: the street's centre line lies
    // a half street and a pavement back.
    const Vec2 street = driver::ground(roads->nearest(top.position())->position);
    ASSERT_NO_FATAL_FAILURE(driveRightTurnOffStreet(street, from + down * 40.0f, {}));
  }

  // Drives by road along a street to `turnAt` (a point of its centre line),
  // turns right off it toward `into`, and on through `then` (ground points,
  // the way to drive: it keeps right of it by a lane's offset). Waits until
  // the truck arrives, gets stuck or the level ends.
  void driveRightTurnOffStreet(Vec2 turnAt, Vec2 into, const std::vector<Vec2>& then) {
    driver::TruckDriver& d = truck1();
    const Vec2 in = glm::normalize(into - turnAt);
    const Vec2 along(-in.y, in.x);  // the street's way whose right turn leads in
    const Vec2 approach = turnAt - along * 15.0f;
    std::optional<driver::Route> route = roads->route(d.position(), headingOf(d.truck()), onGround(approach, 0), along);
    ASSERT_TRUE(route) << "no road to " << turnAt.x << ", " << turnAt.y;
    std::vector<Vec2> centre{approach, turnAt, into};
    centre.insert(centre.end(), then.begin(), then.end());
    const float y = route->waypoints.back().y;
    const std::vector<Vec2> off = driver::lanePath(centre, 9);
    for (std::size_t i = 1; i < off.size(); ++i) {
      route->length += glm::distance(off[i - 1], off[i]);
      route->waypoints.push_back(onGround(off[i], y));
    }
    d.follow(*route);
    runUntil([&] { return d.done() || GameConstants::crashed || shown(CareerCity::kLevelFailed); },
             route->length / 3 + 30, "the drive off the street");
    EXPECT_FALSE(d.stuck()) << "stuck at " << d.position().x << ", " << d.position().z;
  }

  // From the first truck's bay forward out of the yard's gate, on the
  // gate's lane to the kerb of the street before it, where a route by road
  // can take over.
  void driveOutOfTheYard() {
    GameObject& yard = get(CareerCity::kYard);
    driver::TruckDriver& d = truck1();
    // In the yard's own ground frame, as driveToYardAndDock: the bay's line
    // x = -15 toward the gate at (0, -40), out on the right of the driveway.
    std::vector<Vec2> way{driver::ground(d.position())};
    for (auto [x, z] : {std::pair{-15.0f, 8.0f}, {-10.0f, -8.0f}, {-3.0f, -24.0f}, {-3.0f, -44.0f}})
      way.push_back(driver::ground(yard.transformPoint(Vec3(x, 0, z))));
    const driver::Route r = driver::routeAlong(way, d.position().y);
    d.follow(r);
    runUntil([&] { return d.done(); }, r.length / 2 + 20, "the way out of the yard");
    ASSERT_TRUE(d.arrived()) << "stuck at " << d.position().x << ", " << d.position().z << " on the way out";
  }

 private:
  std::unique_ptr<driver::TruckDriver> driver_;
};

}  // namespace dc::test
