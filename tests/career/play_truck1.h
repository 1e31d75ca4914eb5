#pragma once
// The first garbage truck's jobs in the career city, one routine a step:
// each runs the autoplay's step (autoplay/drum_truck_jobs.h: drive by road
// to the bin at a spawn point, empty it with the lifter's buttons, drive to
// the yard and back into the bay, dump the load) and checks what it left
// behind; and the two ways a level ends badly, into a parked car or down
// the slipway into the river.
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

#include "autoplay/drum_truck_jobs.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "career/career_city.h"
#include "autoplay/truck_driver.h"
#include "platform/bodies/rigidbody.h"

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

  static constexpr const char* kTruck = autoplay::DrumTruckJobs::kTruck;
  static constexpr const char* kDriveControls = autoplay::DrumTruckJobs::kDriveControls;
  static constexpr const char* kPickUp = autoplay::DrumTruckJobs::kPickUp;
  static constexpr const char* kDrop = autoplay::DrumTruckJobs::kDrop;
  static constexpr const char* kDump = autoplay::DrumTruckJobs::kDump;
  static constexpr const char* kDrum = autoplay::DrumTruckJobs::kDrum;
  static constexpr const char* kBayPose = autoplay::DrumTruckJobs::kBayPose;
  static constexpr const char* kSlipway = "Sites/Slipway";

  // The job's waits as the player sees them (s): pick-up to the drop button,
  // drop to the truck handed back, dump to the release.
  static constexpr double kLiftTime = 7.8, kLowerTime = 3.3, kDumpTime = 6;
  static constexpr double kTimeSlack = 0.05;  // two frames

  // Opens the level as the fixture does, with no driver yet.
  void openLevel(int number, int completed = 0, const std::string& controls = "Arrow", int paint = 0) {
    jobs_.reset();
    driver_.reset();
    City::openLevel(number, completed, controls, paint);
  }

  // The driver at the wheel of the first truck, made when first asked for
  // in each opened level, and the autoplay's jobs for it.
  driver::TruckDriver& truck1() {
    if (!driver_) {
      driver_ = std::make_unique<driver::TruckDriver>(get(kTruck));
      loop->add(*driver_);
    }
    return *driver_;
  }
  autoplay::DrumTruckJobs& truck1Jobs() {
    if (!jobs_) {
      screen_ = std::make_unique<autoplay::Screen>(*engine, *loop);
      jobs_ = std::make_unique<autoplay::DrumTruckJobs>(*screen_, *roads, truck1());
    }
    return *jobs_;
  }
  Rigidbody& truck1Body() {
    GameObject& truck = get(kTruck);
    return *truck.getComponent<Rigidbody>();
  }

  static std::string levelPath() { return "Levels/Level" + std::to_string(GameConstants::loadedLevel + 1); }
  static Vec2 headingOf(const GameObject& g) { return glm::normalize(driver::ground(g.forward())); }
  static Vec3 onGround(Vec2 p, float y) { return Vec3(p.x, y, p.y); }

  // To the bin at the level's spawn point k, until the pick-up button shows
  // and the truck stands held by the job.
  void driveToBin(int k) {
    const GameObject& spot = get(levelPath() + "/SpawnPoints/" + std::to_string(k));
    const GameObject& drum = get(kDrum);
    ASSERT_TRUE(drum.activeInHierarchy()) << "no bin out for spawn point " << k;
    ASSERT_LT(glm::distance(drum.position(), spot.position()), 0.01f) << "the bin is not at spawn point " << k;
    ASSERT_EQ(truck1Jobs().binSpawn(), k) << "the autoplay reads the bin elsewhere";
    this->playStep([&] { truck1Jobs().driveToBin(k); });
    if (this->HasFatalFailure()) return;
    EXPECT_TRUE(truck1Body().isKinematic()) << "the job holds the truck";
    EXPECT_FALSE(shown(kDriveControls));
  }

  // The drum job by its buttons: pick up, wait for the drop button, drop,
  // wait until the truck is handed back; the slider moves one step then.
  void emptyBin() {
    const float before = slider();
    autoplay::DrumTruckJobs::BinTimes t;
    this->playStep([&] { t = truck1Jobs().emptyBin(); });
    if (this->HasFatalFailure()) return;
    EXPECT_NEAR(t.dropShown - t.pickedUp, kLiftTime, kTimeSlack);
    EXPECT_EQ(t.sliderAtDrop, before) << "the slider moves only when the truck is handed back";
    EXPECT_NEAR(t.handedBack - t.dropped, kLowerTime, kTimeSlack);
    EXPECT_TRUE(shown(kDriveControls));
    EXPECT_FALSE(shown(kPickUp) || shown(kDrop));
    EXPECT_FLOAT_EQ(slider() - before, 1 / GameConstants::divider);
  }

  // To the yard's gate, in, round on the apron and back into the first
  // truck's bay until the dump button shows (the bay's trigger puts the
  // truck in its pose: no placing by the driver is needed).
  void driveToYardAndDock() {
    this->playStep([&] { truck1Jobs().driveToYardAndDock(); });
    if (this->HasFatalFailure()) return;
    const GameObject& pose = get(kBayPose);
    EXPECT_LT(glm::distance(truck1().position(), pose.position()), 1e-3f) << "the bay puts the truck in its pose";
    EXPECT_TRUE(truck1Body().isKinematic());
    EXPECT_FALSE(shown(kDriveControls));
    EXPECT_TRUE(CareerModeManager::TaskDone());
  }

  // The dump button, then the wait until the yard hands the truck back.
  void dumpAtYard() {
    double pressed = 0;
    this->playStep([&] { pressed = truck1Jobs().dumpAtYard(); });
    if (this->HasFatalFailure()) return;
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
    this->playStep([&] { truck1Jobs().driveRightTurnOffStreet(street, from + down * 40.0f, {}); });
  }

  // From the first truck's bay forward out of the yard's gate to the kerb
  // of the street before it, where a route by road can take over.
  void driveOutOfTheYard() {
    this->playStep([&] { truck1Jobs().driveOutOfTheYard(); });
  }

 private:
  std::unique_ptr<driver::TruckDriver> driver_;
  std::unique_ptr<autoplay::Screen> screen_;
  std::unique_ptr<autoplay::DrumTruckJobs> jobs_;
};

}  // namespace dc::test
