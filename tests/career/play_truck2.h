#pragma once
// The second garbage truck's jobs in the career city, one routine a job
// step: each runs the autoplay's step (autoplay/bucket_truck_jobs.h: switch
// the sweeper on, sweep patches on their lanes, back up to a bucket and
// load it, dump at the yard's second bay) and checks what it left behind;
// and the two crashes, driven through the truck's own inputs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "autoplay/bucket_truck_jobs.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "career/career_city.h"
#include "controls/slider_script.h"
#include "autoplay/truck_driver.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"

namespace dc::test {

class PlayTruck2 : public virtual CareerCity {
 protected:
  using Jobs = autoplay::BucketTruckJobs;
  static constexpr const char* kTruck2 = Jobs::kTruck;
  static constexpr const char* kSweeperButton = Jobs::kSweeperButton;
  static constexpr const char* kPickUp = Jobs::kPickUp;
  static constexpr const char* kTip = Jobs::kTip;
  static constexpr const char* kDriveHud = Jobs::kDriveHud;
  static constexpr const char* kBucket = Jobs::kBucket;
  static constexpr const char* kEntry = Jobs::kEntry;
  static constexpr const char* kTipped = Jobs::kTipped;

  int level = 0;
  std::unique_ptr<driver::TruckDriver> driver;

  // The level opened with the second truck under the driver's hands.
  void openTruck2Level(int number, int completed) {
    jobs2.reset();
    driver.reset();
    openLevel(number, completed);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown(kTruck2));
    takeTruck2();
    run(0.5);  // settle on the wheels
  }
  // The driver into the second truck, with the autoplay's jobs for it.
  void takeTruck2() {
    driver = std::make_unique<driver::TruckDriver>(get(kTruck2));
    loop->add(*driver);
    screen2 = std::make_unique<autoplay::Screen>(*engine, *loop);
    jobs2 = std::make_unique<Jobs>(*screen2, *roads, *driver);
  }
  std::string levelPath(const std::string& rest) const { return "Levels/Level" + std::to_string(level) + "/" + rest; }
  std::string congrats() const { return levelPath("Canvas/CongratsDialog"); }
  GameObject& truck() const { return get(kTruck2); }
  bool kinematic() const { return jobs2->kinematic(); }
  bool armed(const std::string& path) const { return jobs2->armed(path); }
  float step() const { return 1.0f / GameConstants::divider; }

  static Vec3 onGround(Vec2 p) { return Vec3(p.x, 0, p.y); }
  std::vector<Vec2> wayFromHere(Vec3 to, Vec2 arrive) const { return jobs2->wayFromHere(to, arrive); }
  std::vector<Vec2> laneOf(const std::vector<Vec2>& centre) const { return Jobs::laneOf(centre); }

  // Drives a route to its end; a congratulation dialog on the way gets its OK.
  void drive(const driver::Route& route, double limit, const std::string& what) {
    playStep([&] { jobs2->drive(route, limit, what); });
  }
  void pressOk() {
    autoplay::Screen s = screen();
    playStep([&] { Jobs::pressOk(s); });
  }

  // The sweeper's switch on the HUD: the brushes down and the water on.
  void switchSweeperOn() {
    playStep([&] { jobs2->switchSweeperOn(); });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown("Vehicles/BucketTruck/WaterParticles"));
  }

  // Over each patch in turn on the lane it lies on, stopping a little past
  // the last; each is counted as the sweeper passes.
  void sweep(const std::vector<int>& patches) {
    const int before = DustyPlaneCollision::counter;
    playStep([&] { jobs2->sweep(patches); });
    if (HasFatalFailure()) return;
    EXPECT_EQ(DustyPlaneCollision::counter, before + static_cast<int>(patches.size()));
  }

  // Backs up to the bucket at the spawn point and loads it: the job holds
  // the truck at the pick-up button and hands it back with the slider one
  // step on.
  void loadBucket(int spawn) {
    Jobs::BucketLoad load;
    playStep([&] { load = jobs2->loadBucket(spawn); });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(load.heldAtButton);
    EXPECT_NEAR(slider() - load.sliderBefore, step(), 1e-6f);
    EXPECT_TRUE(shown(kDriveHud));
  }

  using DumpTimes = Jobs::DumpTimes;
  // The dump at the second bay: the yard takes the truck and is disarmed
  // at the tip button.
  DumpTimes dumpAtYard(bool waitForRearm = true) {
    DumpTimes t;
    playStep([&] { t = jobs2->dumpAtYard(waitForRearm); });
    if (HasFatalFailure()) return t;
    EXPECT_TRUE(t.heldAtTip);
    EXPECT_FALSE(t.entryArmedAtTip);
    return t;
  }

  // Forward out of the second bay, round to the gate and right onto the
  // far lane of the gate's street, a little way along it.
  void leaveYard() {
    playStep([&] { jobs2->leaveYard(); });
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

 private:
  std::unique_ptr<autoplay::Screen> screen2;
  std::unique_ptr<Jobs> jobs2;
};

}  // namespace dc::test
