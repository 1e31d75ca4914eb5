#pragma once
// The helicopter's job, played in the real career scene one step at a time
// by the autoplay's steps (autoplay/heli_jobs.h): take the controls, fly
// from wherever the helicopter stands to a container, hover into its
// pick-up trigger until the attach button shows, press it, fly the hanging
// container to a drop zone, hover in until the dump button shows, press
// it; or fly low into a building. Each step flies through the helicopter's
// own sticks ("Steering" controls) or its control panel's keys ("Arrow"),
// as `HeliPilot` chooses, and checks what the step should have left behind.
//
// A mixin over the fixture so that a level mixing vehicles can stack the
// job routines it needs: `class Level8 : public PlayHeli<PlayDrum<CareerCity>>`.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "autoplay/heli_jobs.h"
#include "autoplay/heli_pilot.h"
#include "autoplay/screen.h"
#include "career/career_city.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/core/game_object.h"
#include "autoplay/heli_pilot.h"
#include "platform/bodies/physics.h"
#include "platform/physics/physics_types.h"

namespace dc::test {

template <class Base = CareerCity>
class PlayHeli : public Base {
 protected:
  using Jobs = autoplay::HeliJobs;
  static constexpr const char* kAttachButton = Jobs::kAttachButton;
  static constexpr const char* kDumpButton = Jobs::kDumpButton;
  static constexpr const char* kHanging = Jobs::kHanging;
  static constexpr float kLowHeight = 12;  // m: below the roofs

  std::unique_ptr<driver::HeliPilot> pilot;

  // Puts the pilot in the seat of the helicopter the level has brought out.
  void takeHeli(const driver::HeliPilotSettings& settings = {}) {
    ASSERT_TRUE(this->shown(CareerCity::kHeli)) << "the level has not brought the helicopter out";
    ASSERT_FALSE(pilot) << "the pilot is already in the seat";
    pilot = std::make_unique<driver::HeliPilot>(this->get(CareerCity::kHeli), this->engine->input(), settings);
    this->loop->add(*pilot);
    heliScreen_ = std::make_unique<autoplay::Screen>(*this->engine, *this->loop);
    heliJobs_ = std::make_unique<Jobs>(*heliScreen_, *pilot);
  }

  // Flies over the container at `path` and down into its pick-up trigger,
  // which holds the helicopter still and shows the attach button.
  void flyToContainer(const std::string& path) {
    ASSERT_TRUE(this->shown(path)) << path << " is not standing there";
    this->playStep([&] { heliJobs_->flyToContainer(path); });
  }

  // The attach acts a frame after the press; the container then hangs and
  // the one on the ground is gone.
  void attachContainer(const std::string& path) {
    this->playStep([&] { heliJobs_->attachContainer(); });
    if (this->HasFatalFailure()) return;
    EXPECT_FALSE(this->shown(path)) << path << " still stands on the ground";
    EXPECT_FALSE(this->shown(kAttachButton));
  }

  // Flies the hanging container over the drop zone at `path` and down into
  // its trigger, which holds the helicopter and shows the dump button.
  void flyToDropZone(const std::string& path) {
    this->playStep([&] { heliJobs_->flyToDropZone(path); });
  }

  // The drop acts a frame after the press: the container stands in the zone.
  void dropContainer(const std::string& path) {
    this->playStep([&] { heliJobs_->dropContainer(path); });
    if (this->HasFatalFailure()) return;
    EXPECT_FALSE(this->shown(kHanging)) << "the container still hangs";
    EXPECT_FALSE(this->shown(kDumpButton));
  }

  // One whole delivery, from wherever the helicopter is.
  void deliver(const std::string& container, const std::string& zone) {
    ASSERT_NO_FATAL_FAILURE(flyToContainer(container));
    ASSERT_NO_FATAL_FAILURE(attachContainer(container));
    ASSERT_NO_FATAL_FAILURE(flyToDropZone(zone));
    ASSERT_NO_FATAL_FAILURE(dropContainer(zone));
  }

  // Pilot settings low and fast over the roofs, for flying into a building.
  static driver::HeliPilotSettings lowOverTown() {
    driver::HeliPilotSettings low;
    low.cruiseHeight = kLowHeight;
    low.cruiseSpeed = 16;
    return low;
  }

  // With the pilot in the seat on `lowOverTown`: into the nearest building.
  void crashIntoBuilding() { flyIntoABuilding(kLowHeight); }

  // Straight at the nearest building in sight at `height` (the height the
  // pilot was seated to cruise at), flying on through it until the
  // helicopter explodes there.
  void flyIntoABuilding(float height) {
    const Vec3 from(pilot->position().x, height, pilot->position().z);
    Physics::setQueriesHitTriggers(false);
    RaycastHit nearest;
    Vec3 way(0);
    for (int i = 0; i < 72; ++i) {
      const float a = glm::radians(5.0f * static_cast<float>(i));
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      RaycastHit hit;
      const float reach = way == Vec3(0) ? 250 : nearest.distance;
      if (Physics::raycast(from, dir, hit, reach) && hit.gameObject() && hit.gameObject()->compareTag("buildings")) {
        nearest = hit;
        way = dir;
      }
    }
    Physics::setQueriesHitTriggers(true);
    ASSERT_NE(way, Vec3(0)) << "no building in sight";
    pilot->flyTo(nearest.point + way * 200.0f);
    this->runUntil([&] { return this->shown(Jobs::kExplosion); }, 120, "the helicopter to explode");
    EXPECT_LT(glm::distance(driver::ground(pilot->position()), driver::ground(nearest.point)), 8)
        << "it blew up away from the building";
  }

 private:
  std::unique_ptr<autoplay::Screen> heliScreen_;
  std::unique_ptr<Jobs> heliJobs_;
};

}  // namespace dc::test
