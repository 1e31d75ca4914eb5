// Level 7, the helicopter's own level, played in the real city with the
// helicopter's own controls: two containers carried to the junkyard, the
// first delivery holding play on the congratulation dialog until OK, then
// the level-complete panel and the next level open in level selection. A
// crash, into a building or on the ground, fails the level instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/play_heli.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

using driver::ground;

constexpr const char* kLevel = "Levels/Level7";
const std::string kFirstContainer = std::string(kLevel) + "/Containers/0";
const std::string kFirstZone = std::string(kLevel) + "/DropZone";
const std::string kSecondContainer = std::string(kLevel) + "/SecondContainer";
const std::string kSecondSpot = std::string(kLevel) + "/SecondContainerSpot";
const std::string kSecondZone = std::string(kLevel) + "/DropZone2";
const std::string kCongrats = std::string(kLevel) + "/Canvas/CongratsDialog";

class Level7Play : public PlayHeli<> {
 protected:
  void openLevelSelection() {
    pilot.reset();
    CareerCity::openLevelSelection();
  }
  void expectFailed(int completedBefore) {
    runUntil([&] { return shown(kLevelFailed); }, 30, "the level-failed panel");
    EXPECT_EQ(failReason(), "The helicopter crashed");
    EXPECT_FALSE(shown(kLevelComplete));
    EXPECT_EQ(completedLevels(), completedBefore);
  }
};

// Flown by the sticks and by the control panel's keys.
class Level7Controls : public Level7Play, public ::testing::WithParamInterface<const char*> {};

TEST_P(Level7Controls, BothDeliveriesCompleteTheLevelAndOpenTheNext) {
  openLevel(7, 6, GetParam());
  EXPECT_FALSE(shown(kSlider)) << "the progress bar shows in the helicopter's level";
  EXPECT_FALSE(shown(kSecondZone));
  ASSERT_NO_FATAL_FAILURE(takeHeli());

  ASSERT_NO_FATAL_FAILURE(deliver(kFirstContainer, kFirstZone));
  // The junkyard dialog holds play; the second container waits at its spot.
  runUntil([&] { return shown(kCongrats); }, 1, "the junkyard dialog");
  EXPECT_EQ(Time::timeScale(), 0);
  const double frozenAt = loop->time();
  const Vec3 heldAt = pilot->position();
  for (int i = 0; i < 50; ++i) loop->frame();
  EXPECT_EQ(loop->time(), frozenAt);
  EXPECT_EQ(pilot->position(), heldAt);
  ASSERT_TRUE(shown(kSecondContainer));
  EXPECT_EQ(get(kSecondContainer).position(), get(kSecondSpot).position());
  EXPECT_FALSE(shown(kLevelComplete));
  ASSERT_NO_FATAL_FAILURE(tap(kCongrats + "/Ok"));
  EXPECT_FALSE(shown(kCongrats));
  EXPECT_EQ(Time::timeScale(), 1);

  // The second zone comes out with the second pick-up.
  ASSERT_NO_FATAL_FAILURE(flyToContainer(kSecondContainer));
  EXPECT_FALSE(shown(kSecondZone));
  ASSERT_NO_FATAL_FAILURE(attachContainer(kSecondContainer));
  ASSERT_NO_FATAL_FAILURE(flyToDropZone(kSecondZone));
  ASSERT_NO_FATAL_FAILURE(dropContainer(kSecondZone));

  runUntil([&] { return shown(kLevelComplete); }, 30, "the level-complete panel");
  EXPECT_FALSE(shown(kLevelFailed));
  EXPECT_FALSE(shown(kHeli)) << "the helicopter was not put away";
  EXPECT_EQ(completedLevels(), 7);
  ASSERT_NO_FATAL_FAILURE(openLevelSelection());
  EXPECT_TRUE(levelSelectable(8));
  EXPECT_FALSE(levelSelectable(9));
}

INSTANTIATE_TEST_SUITE_P(Level7, Level7Controls, ::testing::Values("Steering", "Arrow"));

// Low over the town, at full speed, straight at the nearest building across
// the ring road from the helipad.
TEST_F(Level7Play, FlyingIntoABuildingFailsTheLevel) {
  openLevel(7, 6);
  const float height = 12;
  driver::HeliPilotSettings low;
  low.cruiseHeight = height;
  low.cruiseSpeed = 16;
  ASSERT_NO_FATAL_FAILURE(takeHeli(low));
  const Vec3 from(pilot->position().x, height, pilot->position().z);
  Physics::setQueriesHitTriggers(false);
  RaycastHit hit;
  Vec3 way(0);
  for (const float x : {50.0f, -50.0f, 150.0f, -150.0f}) {  // the blocks just inside the ring
    const Vec3 toBlock = glm::normalize(Vec3(x, height, -250) - from);
    if (Physics::raycast(from, toBlock, hit, 250) && hit.gameObject() && hit.gameObject()->compareTag("buildings")) {
      way = toBlock;
      break;
    }
  }
  Physics::setQueriesHitTriggers(true);
  ASSERT_NE(way, Vec3(0)) << "no building stands in the open before the helipad";

  pilot->flyTo(hit.point + way * 200.0f);
  runUntil([&] { return shown(kHeli + std::string("/Body/Explosion")); }, 120, "the helicopter to explode");
  EXPECT_LT(glm::distance(ground(pilot->position()), ground(hit.point)), 8) << "it blew up away from the building";
  expectFailed(6);
}

// Dropped from 40 m with the engine cut back: it meets the ground far above 10 m/s.
TEST_F(Level7Play, LandingHardFailsTheLevel) {
  openLevel(7, 6, "Arrow");
  driver::HeliPilotSettings hard;
  hard.cruiseHeight = 40;
  hard.landingRate = 25;
  ASSERT_NO_FATAL_FAILURE(takeHeli(hard));
  pilot->flyTo(pilot->position());
  runUntil([&] { return pilot->height() > 38; }, 60, "the climb to 40 m");
  EXPECT_FALSE(shown(kLevelFailed));
  pilot->land();
  runUntil([&] { return shown(kLevelFailed); }, 60, "the level-failed panel");
  EXPECT_LT(pilot->height(), 5);
  expectFailed(6);
}

}  // namespace
}  // namespace dc::test
