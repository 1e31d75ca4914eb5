// Career level 10, the last, played in the real city with all three
// vehicles: the first truck's two bins and dump, the second truck's sweep
// of the level's patches, its two buckets and dump, and the helicopter's
// container carried out of town. Each truck's stage ends on a dialog that
// holds play until OK. The finished level saves nothing; a crash, with a
// truck or the helicopter, fails it with nothing saved either.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/play_heli.h"
#include "career/play_truck1.h"
#include "career/play_truck2.h"
#include "platform/core/time.h"

namespace dc::test {
namespace {

constexpr int kLevel = 10;
constexpr int kSaved = 9;  // "CompletedLevels" as the player comes to the last level
constexpr const char* kDumpDialogue = "CareerManager/Canvas/DumpGarbageDialogue";
const std::string kContainer = "Levels/Level10/Containers/0";
const std::string kDropZone = "Levels/Level10/DropZone";

class Level10Play : public PlayHeli<PlayTruck1<PlayTruck2>> {
 protected:
  void open(int completed) {
    level = kLevel;
    openLevel(kLevel, completed);
  }

  // The first truck's stage: two bins, then the dump at the yard.
  void firstTruckStage() {
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(testing::Message() << "bin " << k);
      ASSERT_NO_FATAL_FAILURE(driveToBin(k));
      ASSERT_NO_FATAL_FAILURE(emptyBin());
      loop->frame();  // the level reads the slider
    }
    EXPECT_FLOAT_EQ(slider(), 0.5f);
    EXPECT_TRUE(shown(kDumpDialogue));
    EXPECT_FALSE(shown(kDrum));
    ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
    ASSERT_NO_FATAL_FAILURE(PlayTruck1::dumpAtYard());
  }

  // A truck's stage ends on the dialog, which holds play until its OK.
  void okTheHeldDialog() {
    runUntil([&] { return shown(congrats()); }, 1, "the congratulation dialog");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Time::timeScale(), 0);
    const double frozenAt = loop->time();
    for (int i = 0; i < 50; ++i) loop->frame();
    EXPECT_EQ(loop->time(), frozenAt) << "play goes on under the dialog";
    ASSERT_NO_FATAL_FAILURE(pressOk());
    EXPECT_EQ(Time::timeScale(), 1);
  }

  // Half a second after the OK the first truck goes and the second comes
  // out, its bucket at spawn point 2; the driver takes it, sweeper on.
  void takeSecondTruck() {
    runUntil([&] { return shown(kTruck2); }, 1, "the second truck");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(shown(kTruck));
    EXPECT_FALSE(shown(kHeli));
    takeTruck2();
    run(0.5);  // settle on the wheels
    ASSERT_NO_FATAL_FAILURE(switchSweeperOn());
  }

  // The second truck's stage: every patch along the street they lie on,
  // the two buckets (the second comes out with the first loaded), the dump.
  void secondTruckStage() {
    sweep({0, 6, 1, 7, 2, 8, 3, 4, 5});  // west to east
    if (HasFatalFailure()) return;
    for (int spawn : {2, 3}) {
      loadBucket(spawn);
      if (HasFatalFailure()) return;
      loop->frame();  // the level reads the slider
    }
    EXPECT_FLOAT_EQ(slider(), 1);
    EXPECT_FALSE(shown(kBucket));
    EXPECT_FALSE(shown(kDumpDialogue)) << "the stage's dump dialogue comes only with its end";
    PlayTruck2::dumpAtYard();
    if (HasFatalFailure()) return;
    loop->frame();
    EXPECT_TRUE(shown(kDumpDialogue));
  }

  // Half a second after the OK the second truck goes and the helicopter
  // comes out for the pilot.
  void takeTheHelicopter() {
    runUntil([&] { return shown(kHeli); }, 1, "the helicopter");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(shown(kTruck2));
    driver->hold();
    ASSERT_NO_FATAL_FAILURE(takeHeli(settings));
  }

  // Played up to the helicopter's stage, with the pilot in the seat.
  void playToTheHelicopter() {
    ASSERT_NO_FATAL_FAILURE(open(kSaved));
    EXPECT_FALSE(shown(kTruck2) || shown(kHeli));
    ASSERT_NO_FATAL_FAILURE(firstTruckStage());
    ASSERT_NO_FATAL_FAILURE(okTheHeldDialog());
    ASSERT_NO_FATAL_FAILURE(takeSecondTruck());
    ASSERT_NO_FATAL_FAILURE(secondTruckStage());
    ASSERT_NO_FATAL_FAILURE(okTheHeldDialog());
    ASSERT_NO_FATAL_FAILURE(takeTheHelicopter());
  }

  void expectFailedUnsaved(int completed) {
    runUntil([&] { return shown(kLevelFailed); }, 30, "the game-over panel");
    run(5);
    EXPECT_FALSE(shown(kLevelComplete));
    EXPECT_EQ(completedLevels(), completed);
  }

  driver::HeliPilotSettings settings;
};

TEST_F(Level10Play, AllThreeVehiclesCompleteTheLevelAndSaveNothing) {
  ASSERT_NO_FATAL_FAILURE(playToTheHelicopter());
  ASSERT_NO_FATAL_FAILURE(deliver(kContainer, kDropZone));
  runUntil([&] { return shown(kLevelComplete); }, 10, "the level-complete panel");
  EXPECT_FALSE(shown(kLevelFailed));
  EXPECT_FALSE(shown(kHeli)) << "the helicopter was not put away";
  EXPECT_EQ(completedLevels(), kSaved);
}

// Low over the town in the last stage, into the nearest building.
TEST_F(Level10Play, FlyingIntoABuildingInTheLastStageFailsTheLevel) {
  constexpr float kLow = 12;
  settings.cruiseHeight = kLow;
  settings.cruiseSpeed = 16;
  ASSERT_NO_FATAL_FAILURE(playToTheHelicopter());
  ASSERT_NO_FATAL_FAILURE(flyIntoABuilding(kLow));
  expectFailedUnsaved(kSaved);
}

TEST_F(Level10Play, ACrashIntoAParkedCarWithTheFirstTruckFailsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(open(kSaved));
  ASSERT_NO_FATAL_FAILURE(PlayTruck1::crashIntoParkedCar());
  expectFailedUnsaved(kSaved);
  EXPECT_TRUE(Log::contains("LEVEL FAIL TRAFFIC HIT"));
  EXPECT_FALSE(shown(kDriveControls));
}

}  // namespace
}  // namespace dc::test
