#pragma once
// The second garbage truck's jobs in the career city, one routine a job
// step: switch the sweeper on, sweep patches on their lanes, back up to a
// bucket and load it, dump at the yard's second bay; and the two crashes.
// The truck is driven through its own inputs by the test driver; routes run
// on the right-hand lane and always go on forward from where the truck
// points, arriving on the lane a patch or a bucket lies beside.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "career/career_city.h"
#include "controls/slider_script.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "support/driver/truck_driver.h"

namespace dc::test {

class PlayTruck2 : public virtual CareerCity {
 protected:
  static constexpr const char* kTruck2 = "Vehicles/BucketTruck";
  static constexpr const char* kSweeperButton = "Vehicles/BucketTruck/Hud/Canvas/Sweeper";
  static constexpr const char* kPickUp = "Vehicles/BucketTruck/JobHud/PickUpButton";
  static constexpr const char* kTip = "Vehicles/BucketTruck/JobHud/DumpButton";
  static constexpr const char* kDriveHud = "Vehicles/BucketTruck/Hud/Canvas";
  static constexpr const char* kBucket = "Jobs/Bucket";
  static constexpr const char* kEntry = "GarbageYard/Truck2Entry";
  static constexpr const char* kTipped = "GarbageYard/Truck2Tipped";
  static constexpr float kTurnRadius = 9;
  static constexpr float kPassBy = -1.5f;  // lateral offset that keeps the hull out of a bucket's volume

  int level = 0;
  std::unique_ptr<driver::TruckDriver> driver;

  // The level opened with the second truck under the driver's hands.
  void openTruck2Level(int number, int completed) {
    openLevel(number, completed);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown(kTruck2));
    driver = std::make_unique<driver::TruckDriver>(get(kTruck2));
    loop->add(*driver);
    run(0.5);  // settle on the wheels
  }
  std::string levelPath(const std::string& rest) const { return "Levels/Level" + std::to_string(level) + "/" + rest; }
  std::string congrats() const { return levelPath("Canvas/CongratsDialog"); }
  GameObject& truck() const { return get(kTruck2); }
  bool kinematic() const { return truck().getComponent<Rigidbody>()->isKinematic(); }
  bool armed(const std::string& path) const {
    const GameObject* g = find(path);
    return g && g->activeInHierarchy() && g->getComponent<BoxCollider>()->enabled();
  }
  float step() const { return 1.0f / GameConstants::divider; }

  static Vec3 onGround(Vec2 p) { return Vec3(p.x, 0, p.y); }
  // The centre line from where the truck stands, going on the way it faces,
  // to `to`, arriving along `arrive`.
  std::vector<Vec2> wayFromHere(Vec3 to, Vec2 arrive) const {
    return wayFrom(truck().position(), driver::ground(truck().forward()), to, arrive);
  }
  std::vector<Vec2> wayFrom(Vec3 from, Vec2 depart, Vec3 to, Vec2 arrive) const {
    std::optional<std::vector<Vec2>> way = roads->way(from, depart, to, arrive);
    if (!way) throw std::runtime_error("no street leads there");
    return std::move(*way);
  }
  std::vector<Vec2> laneOf(const std::vector<Vec2>& centre) const { return driver::lanePath(centre, kTurnRadius); }

  // Drives a route to its end; a congratulation dialog on the way gets its OK.
  void drive(const driver::Route& route, double limit, const std::string& what) {
    driver->follow(route);
    for (;;) {
      runUntil([&] { return driver->done() || shown(congrats()); }, limit, what);
      if (HasFatalFailure()) return;
      if (!shown(congrats())) break;
      pressOk();
    }
    ASSERT_TRUE(driver->arrived()) << "stuck on the way to " << what << " at t " << loop->time() << " scale "
                                   << Time::timeScale() << " kin " << kinematic() << " " << truck().position().x << ", "
                                   << truck().position().z;
  }
  void pressOk() {
    tap(congrats() + "/Ok");
    ASSERT_FALSE(shown(congrats()));
  }

  // The sweeper's switch on the HUD: the brushes down and the water on.
  void switchSweeperOn() {
    tap(kSweeperButton);
    ASSERT_TRUE(truck().getComponent<SliderScript>()->cleaningAnimation);
    run(0.1);
    ASSERT_TRUE(shown("Vehicles/BucketTruck/WaterParticles"));
  }

  // Over each patch in turn on the lane it lies on, stopping a little past
  // the last; each is counted as the sweeper passes.
  void sweep(const std::vector<int>& patches) {
    std::vector<Vec2> centre;
    Vec3 from = truck().position();
    Vec2 facing = driver::ground(truck().forward());
    for (int i : patches) {
      const Vec3 patch = get(levelPath("Patches/" + std::to_string(i))).position();
      const Vec2 lane = roads->laneHeading(patch);
      const Vec3 past = onGround(roads->alongLane(patch, lane, 6));
      for (Vec2 p : wayFrom(from, facing, past, lane)) centre.push_back(p);
      from = past;
      facing = lane;
    }
    const int before = DustyPlaneCollision::counter;
    drive(driver::routeAlong(laneOf(centre)), 600, "the patches");
    if (HasFatalFailure()) return;
    run(0.5);
    EXPECT_EQ(DustyPlaneCollision::counter, before + static_cast<int>(patches.size()));
  }

  // Along the bucket's lane past it, clear of its volume, back onto the lane
  // ahead of it; then backs up until the pick-up button shows, presses it and
  // waits until the truck is handed back with the slider one step on.
  void loadBucket(int spawn) {
    const GameObject& point = get(levelPath("SpawnPoints/" + std::to_string(spawn)));
    runUntil([&] { return shown(kBucket) && glm::distance(get(kBucket).position(), point.position()) < 0.01f; }, 1,
             "the bucket at spawn point " + std::to_string(spawn));
    if (HasFatalFailure()) return;
    const Vec3 spot = point.position();
    const Vec2 heading = roads->laneHeading(spot);
    const auto beside = [&](float along, float lateral) { return roads->alongLane(spot, heading, along, lateral); };
    std::vector<Vec2> lane = laneOf(wayFromHere(onGround(beside(-30, 0)), heading));
    for (auto [along, lateral] :
         {std::pair{-14.0f, kPassBy}, {10.0f, kPassBy}, {28.0f, driver::kLaneOffset}, {34.0f, driver::kLaneOffset}})
      lane.push_back(beside(along, lateral));
    drive(driver::routeAlong(lane), 600, "bucket " + std::to_string(spawn));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown(kBucket)) << "passing by took the bucket";
    ASSERT_FALSE(kinematic()) << "passing by docked";

    const Vec2 behind = beside(2, driver::kLaneOffset);
    driver->reverseTo(Vec3(behind.x, truck().position().y, behind.y));
    runUntil([&] { return shown(kPickUp); }, 30, "the pick-up button");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(kinematic());
    const float before = slider();
    tap(kPickUp);
    runUntil([&] { return slider() > before && !kinematic(); }, 15, "the truck handed back");
    if (HasFatalFailure()) return;
    EXPECT_NEAR(slider() - before, step(), 1e-6f);
    EXPECT_TRUE(shown(kDriveHud));
    driver->hold();
  }

  struct DumpTimes {
    double tipped = 0, released = 0, rearmed = 0;
  };
  // To the yard, round inside it and placed for the last metres before the
  // second bay, then backs in until the yard takes the truck; holds the tip
  // button until the rear reaches the tipped volume, and waits for the
  // release and (unless told not to, so that the truck can leave before the
  // re-armed yard takes it back in) the re-arm.
  DumpTimes dumpAtYard(bool waitForRearm = true) {
    DumpTimes t;
    const GameObject& yard = get(kYard);
    const Vec3 gate = yard.transformPoint(Vec3(0, 0, -48));  // on the gate's street
    // The gate's street, entered from whichever end is nearer by the streets.
    std::vector<Vec2> centre = wayFromHere(gate, Vec2(0));
    const auto local = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
    centre.push_back(local(0, -5));
    std::vector<Vec2> lane = laneOf(centre);
    lane.pop_back();
    // Round to the right onto the bay's line, facing the gate.
    for (auto [x, z] : {std::pair{3.0f, -5.0f},
                        {-1.0f, 4.0f},
                        {2.0f, 12.0f},
                        {9.0f, 16.0f},
                        {15.0f, 12.0f},
                        {16.5f, 6.0f},
                        {15.5f, 2.0f}})
      lane.push_back(local(x, z));
    drive(driver::routeAlong(lane), 600, "the yard");
    if (HasFatalFailure()) return t;

    const GameObject& entry = get(kEntry);
    // Squared up on the bay's line where the turn ended.
    const float endZ = yard.inverseTransformPoint(truck().position()).z;
    const Vec3 before = yard.transformPoint(Vec3(15, 0, endZ));
    driver::placeForDocking(truck(), Vec3(before.x, truck().position().y, before.z),
                            yard.rotation() * quatFromEuler(Vec3(0, 180, 0)));
    run(0.3);
    const Vec3 beyond = entry.position() + yard.rotation() * Vec3(0, 0, 6);
    driver->reverseTo(Vec3(beyond.x, truck().position().y, beyond.z));
    runUntil([&] { return shown(kTip); }, 30, "the tip button");
    if (HasFatalFailure()) return t;
    EXPECT_TRUE(kinematic());
    EXPECT_FALSE(armed(kEntry));

    holdUntil(
        kTip, [&] { return !armed(kTipped); }, 20, "the rear at the tipped volume");
    if (HasFatalFailure()) return t;
    t.tipped = loop->time();
    runUntil([&] { return !kinematic() && shown(kDriveHud); }, 15, "the release");
    if (HasFatalFailure()) return t;
    t.released = loop->time();
    if (!waitForRearm) return t;
    runUntil([&] { return armed(kEntry); }, 15, "the yard's re-arm");
    t.rearmed = loop->time();
    return t;
  }

  // Forward out of the second bay, round to the gate and right onto the
  // far lane of the gate's street, a little way along it.
  void leaveYard() {
    const GameObject& yard = get(kYard);
    const auto local = [&](float x, float z) { return driver::ground(yard.transformPoint(Vec3(x, 0, z))); };
    std::vector<Vec2> lane{driver::ground(truck().position())};
    for (auto [x, z] : {std::pair{15.0f, 18.0f},
                        {14.0f, 8.0f},
                        {9.0f, 0.0f},
                        {3.0f, -6.0f},
                        {0.0f, -14.0f},
                        {0.0f, -38.0f},
                        {-2.0f, -44.0f},
                        {-6.0f, -47.0f},
                        {-12.0f, -47.0f},
                        {-24.0f, -47.0f}})
      lane.push_back(local(x, z));
    drive(driver::routeAlong(lane), 120, "the street out of the yard");
  }

  // A finger on a shown control until `done` holds, then lifted.
  void holdUntil(const std::string& path, const std::function<bool()>& done, double limit, const std::string& what) {
    GameObject* g = find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
    const Vec2 at = g->getComponent<RectTransform>()->rect().center();
    engine->input().queueTouch(0, TouchPhase::Began, at);
    loop->frame();
    runUntil(done, limit, what);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
    loop->frame();
  }

  // Steers off the lane into the nearest car parked ahead on the right
  // (none stands within 15 m of a start: from there, the one beyond the next
  // junction).
  void crashIntoParkedCar() {
    const GameObject& t = truck();
    const Vec2 at = driver::ground(t.position()), ahead = driver::ground(t.forward());
    const GameObject* car = nullptr;
    float nearest = 100;
    for (const GameObject* c : GameObject::findGameObjectsWithTag("TrafficCar")) {
      const Vec2 d = driver::ground(c->position()) - at;
      const float along = glm::dot(d, ahead), side = glm::dot(d, driver::rightOf(ahead));
      if (along > 12 && along < nearest && side > 2 && side < 5) {
        car = c;
        nearest = along;
      }
    }
    ASSERT_TRUE(car) << "no car parked ahead";
    const Vec2 target = driver::ground(car->position());
    driver->follow(driver::routeAlong({at, at + ahead * 4.0f, target, target + ahead * 20.0f}));
    runUntil([&] { return shown(kLevelFailed); }, 60, "the game-over panel");
  }

  // Along the street by the slipway, turning onto it and down into the river.
  void driveDownSlipway() {
    const Vec3 top = get("Sites/Slipway").position();
    const Vec2 street = roads->laneHeading(top);
    // The turn's centre line runs a lane offset beyond the slipway's middle,
    // so the lane after the turn is the slipway's middle.
    const Vec2 corner = roads->alongLane(top, street, driver::kLaneOffset);
    std::vector<Vec2> centre = wayFromHere(onGround(corner), street);
    centre.push_back(corner + driver::rightOf(street) * 60.0f);
    driver->follow(driver::routeAlong(laneOf(centre)));
    runUntil([&] { return shown(kLevelFailed); }, 300, "the game-over panel");
  }
};

}  // namespace dc::test
