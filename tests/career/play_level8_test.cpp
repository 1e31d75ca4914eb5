// Career level 8 played in the real city: the first truck's two bins and
// its dump at the yard, the congratulation dialog over a game that goes on,
// then the helicopter brought out for one container carried to the drop
// zone, and the level-complete panel with level 9 opened. A dump before the
// truck is full does not end the truck's stage; a crash fails the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/play_heli.h"
#include "career/play_truck1.h"
#include "platform/core/time.h"

namespace dc::test {
namespace {

constexpr const char* kLevel = "Levels/Level8";
constexpr const char* kDumpDialogue = "CareerManager/Canvas/DumpGarbageDialogue";
constexpr const char* kDumpSign = "Jobs/Truck1DumpSign";
const std::string kCongrats = std::string(kLevel) + "/Canvas/CongratsDialog";
const std::string kContainer = std::string(kLevel) + "/Containers/0";
const std::string kDropZone = std::string(kLevel) + "/DropZone";

class Level8Play : public PlayHeli<PlayTruck1<>> {
 protected:
  // Both bins emptied; the truck is full and the yard's sign is out.
  void loadBothBins() {
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(testing::Message() << "bin " << k);
      ASSERT_NO_FATAL_FAILURE(driveToBin(k));
      ASSERT_NO_FATAL_FAILURE(emptyBin());
      loop->frame();  // the level reads the slider
    }
    EXPECT_FLOAT_EQ(slider(), 1);
    EXPECT_TRUE(shown(kDumpDialogue));
    EXPECT_TRUE(shown(kDumpSign));
    EXPECT_FALSE(shown(kDrum));
  }

  // The level selection loaded as the game would next.
  void openLevelSelection() {
    pilot.reset();
    CareerCity::openLevelSelection();
  }
};

TEST_F(Level8Play, TwoBinsTheDumpThenOneContainerCompleteTheLevelAndOpenLevel9) {
  ASSERT_NO_FATAL_FAILURE(openLevel(8, 7));
  EXPECT_FALSE(shown(kHeli));
  EXPECT_FALSE(shown(kDumpSign));
  ASSERT_NO_FATAL_FAILURE(loadBothBins());
  ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
  ASSERT_NO_FATAL_FAILURE(dumpAtYard());

  // Half a second later the truck goes and the helicopter comes out, with
  // the dialog over a game that goes on.
  const double dumped = loop->time();
  runUntil([&] { return shown(kCongrats); }, 2, "the congratulation dialog");
  EXPECT_NEAR(loop->time() - dumped, 0.5, 0.05);
  EXPECT_FALSE(shown(kTruck));
  EXPECT_TRUE(shown(kHeli));
  EXPECT_EQ(Time::timeScale(), 1);
  const double shownAt = loop->time();
  run(1);
  EXPECT_GT(loop->time(), shownAt) << "the dialog holds play";
  ASSERT_NO_FATAL_FAILURE(tap(kCongrats + "/Ok"));
  EXPECT_FALSE(shown(kCongrats));
  EXPECT_EQ(Time::timeScale(), 1);

  ASSERT_NO_FATAL_FAILURE(takeHeli());
  ASSERT_NO_FATAL_FAILURE(deliver(kContainer, kDropZone));
  runUntil([&] { return shown(kLevelComplete); }, 10, "the level-complete panel");
  EXPECT_FALSE(shown(kLevelFailed));
  EXPECT_FALSE(shown(kHeli)) << "the helicopter was not put away";
  EXPECT_EQ(completedLevels(), 8);
  ASSERT_NO_FATAL_FAILURE(openLevelSelection());
  EXPECT_TRUE(levelSelectable(9));
  EXPECT_FALSE(levelSelectable(10));
}

// The yard takes the half-full truck and its dump is reported, but the level
// only counts a dump made once both bins are in: with the second bin loaded
// the truck's stage goes on, and a second dump at the yard, open again,
// ends it.
TEST_F(Level8Play, ADumpBeforeTheSecondBinDoesNotEndTheTrucksStage) {
  ASSERT_NO_FATAL_FAILURE(openLevel(8, 7));
  ASSERT_NO_FATAL_FAILURE(driveToBin(0));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
  ASSERT_NO_FATAL_FAILURE(dumpAtYard());
  EXPECT_TRUE(GameConstants::isDrumDroped);
  ASSERT_NO_FATAL_FAILURE(driveOutOfTheYard());
  ASSERT_NO_FATAL_FAILURE(driveToBin(1));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  run(3);
  EXPECT_FALSE(GameConstants::isDrumDroped);
  EXPECT_FALSE(shown(kCongrats));
  EXPECT_TRUE(shown(kTruck));
  EXPECT_FALSE(shown(kHeli));
  EXPECT_FALSE(shown(kLevelComplete));

  ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
  ASSERT_NO_FATAL_FAILURE(dumpAtYard());
  runUntil([&] { return shown(kCongrats); }, 2, "the congratulation dialog");
  EXPECT_FALSE(shown(kTruck));
  EXPECT_TRUE(shown(kHeli));
}

TEST_F(Level8Play, ACrashIntoAParkedCarFailsTheLevelAndSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(openLevel(8, 5));
  ASSERT_NO_FATAL_FAILURE(crashIntoParkedCar());
  runUntil([&] { return shown(kLevelFailed); }, 10, "the game-over panel");
  EXPECT_TRUE(Log::contains("LEVEL FAIL TRAFFIC HIT"));
  EXPECT_FALSE(shown(kDriveControls));
  run(5);
  EXPECT_FALSE(shown(kLevelComplete));
  EXPECT_FALSE(shown(kHeli));
  EXPECT_EQ(completedLevels(), 5);
}

}  // namespace
}  // namespace dc::test
