// Each level played to its end as the machinery would drive it, and each
// level ended by a crash; then the edge cases of single stages.
#include <functional>

#include "career/levels_fixture.h"

namespace dc::test {
namespace {

using Script = std::function<void(LevelRun&)>;

// One row of the level table. Both LevelFlow tests run on each row, and
// CompletingALevelNeverLowersTheSavedProgress picks rows by index, so the row for level n has to
// stay at position n - 1.
struct Flow {
  int level;
  // Takes the run as an argument and expects nothing itself, so the crash test can replay the same
  // jobs on a level that has already ended. That is also why the scripts call okIfShown where the
  // single-stage tests call pressOk.
  Script finish;  // the player's jobs, in order, without looking
  const char* controls;
};

class LevelFlow : public LevelRun, public ::testing::WithParamInterface<Flow> {};

// The jobs of each level, as the machinery reports them. Dialogs that hold
// play are closed, and stage changes given their wait.
const Flow kFlows[] = {
    {1,
     [](LevelRun& r) {
       r.load(1);
       r.raise(GameConstants::isDrumDroped);
     },
     at::Truck1Controls},
    {2, [](LevelRun& r) { r.sweepAll(); }, at::Truck2Controls},
    {3, [](LevelRun& r) { r.load(4); }, at::Truck1Controls},
    {4,
     [](LevelRun& r) {
       // The fifth patch brings up the bucket and stops the clock until OK, so the count, the OK
       // and the loads must keep this order.
       r.sweptCount(5);
       r.okIfShown(4);
       r.load(4);
       r.sweepAll();
     },
     at::Truck2Controls},
    {5,
     [](LevelRun& r) {
       r.load(2);
       r.raise(GameConstants::isDrumDroped);
     },
     at::Truck1Controls},
    {6,
     [](LevelRun& r) {
       r.sweptCount(5);
       r.okIfShown(6);
       r.load(2);
       r.sweepAll();
       r.raise(GameConstants::isBucketDroped);
     },
     at::Truck2Controls},
    {7,
     [](LevelRun& r) {
       // Two containers, two rounds. The picked flag is lowered by hand so that the next pick-up
       // is a fresh one, and the dialog after the first drop has to be closed because it holds
       // time at 0.
       for (int delivery = 0; delivery < 2; ++delivery) {
         r.raise(GameConstants::isContainerPicked);
         GameConstants::isContainerPicked = false;
         r.raise(GameConstants::isContainerDroped);
         r.okIfShown(7);
       }
     },
     at::HeliControls},
    {8,
     [](LevelRun& r) {
       r.load(2);
       r.raise(GameConstants::isDrumDroped);
       // The wait may come before the OK here because level 8 leaves the clock running under its
       // dialog. In levels 9 and 10 the OK comes first.
       r.stageChange();
       r.okIfShown(8);
       r.raise(GameConstants::isContainerPicked);
       r.raise(GameConstants::isContainerDroped);
     },
     at::Truck1Controls},
    {9,
     [](LevelRun& r) {
       r.load(2);
       r.sweepAll();
       r.raise(GameConstants::isBucketDroped);
       r.okIfShown(9);
       r.stageChange();
       r.raise(GameConstants::isContainerPicked);
       r.raise(GameConstants::isContainerDroped);
     },
     at::Truck2Controls},
    {10,
     [](LevelRun& r) {
       r.load(2);
       r.raise(GameConstants::isDrumDroped);
       r.okIfShown(10);
       r.stageChange();
       // The second truck's buckets this time; the first load(2) was the first truck's bins.
       r.load(2);
       r.sweepAll();
       r.raise(GameConstants::isBucketDroped);
       r.okIfShown(10);
       r.stageChange();
       r.raise(GameConstants::isContainerPicked);
       r.raise(GameConstants::isContainerDroped);
     },
     at::Truck1Controls},
};

// Played from the level list after the level before it: "CompletedLevels"
// becomes the level's number (the last level writes nothing), the scene's
// camera comes back and the level-complete panel follows.
TEST_P(LevelFlow, CompletingSavesProgressAndShowsThePanel) {
  const Flow& f = GetParam();
  // Stores the level before as done, so a save shows as a step of one: level 4 starts from 3 and
  // must end at 4. Level 10 starts from 9 and stays there.
  play(f.level, careerScene(), f.level - 1);
  f.finish(*this);
  EXPECT_FALSE(active(at::CompletePanel)) << "the panel waits for the level's last sequence";
  seconds(3.5);
  EXPECT_TRUE(active(at::CompletePanel));
  EXPECT_FALSE(active(at::FailedPanel));
  EXPECT_TRUE(active(at::MainCam));
  EXPECT_EQ(completed(), f.level == 10 ? 9 : f.level);
  EXPECT_EQ(GameConstants::isLevelCompleted, f.level != 10);
  EXPECT_EQ(Time::timeScale(), 1);
}

// A crash at the start: the controls go, the game-over panel comes, and
// nothing the player does afterwards completes the level or saves.
TEST_P(LevelFlow, ACrashEndsTheLevelUnsaved) {
  const Flow& f = GetParam();
  // The stored 3 is the same for each level. A wrongful save by level 7 would show as 7, but one
  // by level 2 would leave 3 as it is, so the panel and the flag are checked as well.
  play(f.level, careerScene(), 3);
  raise(GameConstants::crashed);
  // The level takes the crash by lowering the flag, so one crash is handled once.
  EXPECT_FALSE(GameConstants::crashed);
  EXPECT_FALSE(active(f.controls));
  steps(2);
  EXPECT_TRUE(active(at::FailedPanel));
  // All the jobs are done after the crash, and 5 s is longer than the 3.5 s in which a level
  // played normally shows its complete panel.
  f.finish(*this);
  seconds(5);
  EXPECT_FALSE(active(at::CompletePanel));
  EXPECT_EQ(completed(), 3);
  EXPECT_FALSE(GameConstants::isLevelCompleted);
}

// The generator names the cases Level1 to Level10 in place of bare indices, so a failure tells its
// level and one level can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFlow, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Progress only grows: completing a level raises "CompletedLevels" to its
// number and never lowers it; the last level writes nothing.
TEST_F(LevelRun, CompletingALevelNeverLowersTheSavedProgress) {
  // The row {5, 5, 5} is a replay of the newest level. {10, 4, 4} shows that the last level leaves
  // the store alone: saving 10, or 9 as a cap, would both change the 4, while {10, 9, 9} could not
  // tell a cap from no write.
  const struct {
    int level, stored, saved;
  } cases[] = {{2, 5, 5}, {5, 5, 5}, {6, 5, 6}, {1, 0, 1}, {2, 1, 2}, {10, 9, 9}, {10, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " after " << c.stored);
    const Flow& f = kFlows[c.level - 1];
    ASSERT_EQ(f.level, c.level);
    play(c.level, careerScene(), c.stored);
    f.finish(*this);
    seconds(3.5);
    EXPECT_TRUE(active(at::CompletePanel));
    EXPECT_EQ(completed(), c.saved);
  }
}

TEST_F(LevelRun, Level1FromTheListIsOneBinDumped) {
  play(1, careerScene(), 0);
  EXPECT_TRUE(active("Arrows/A0"));
  load(1);
  EXPECT_TRUE(active("Arrows/A1"));
  EXPECT_FALSE(active("Arrows/A0"));
  EXPECT_FALSE(active(at::Bin));
  EXPECT_TRUE(active(at::Truck1Sign));
  EXPECT_TRUE(active(at::DumpGarbage));
  raise(GameConstants::isDrumDroped);
  EXPECT_TRUE(active(at::MainCam));
  // The ending has two steps after the dump: the truck is gone within 0.6 s, and the progress is
  // saved by 1.1 s.
  seconds(0.6);
  EXPECT_FALSE(active(at::Truck1));
  EXPECT_FALSE(active(at::Truck2)) << "played from the list the level has no second stage";
  seconds(0.5);
  EXPECT_EQ(completed(), 1);
}

TEST_F(LevelRun, Level3PraisesHalfWayWithoutHoldingPlay) {
  play(3);
  load(1);
  EXPECT_EQ(position(at::Bin), spawnPosition(1));
  // Puts the bin in the state the lifter leaves it in, so the checks after the next load prove
  // that the level fills it again when it moves it to spawn point 2.
  find("Bin/Full")->setActive(false);  // emptied by the lifter
  find("Bin/Empty")->setActive(true);
  load(1);
  EXPECT_TRUE(active(at::Congrats));
  EXPECT_EQ(congratsText(),
            "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(position(at::Bin), spawnPosition(2));
  EXPECT_TRUE(active("Bin/Full"));
  EXPECT_FALSE(active("Bin/Empty"));
  pressOk(3);
  EXPECT_FALSE(active(at::Congrats));
  load(1);
  EXPECT_EQ(position(at::Bin), spawnPosition(3));
  // The fourth and last bin. The truck is still there at 2.9 s and gone at 3.1 s, which pins the
  // closing wait to about 3 s.
  load(1);
  seconds(2.9);
  EXPECT_TRUE(active(at::Truck1));
  seconds(0.2);
  EXPECT_FALSE(active(at::Truck1));
}

// Levels 4 and 6: the bucket shows at the fifth swept patch, with play held
// until OK.
TEST_F(LevelRun, TheBucketShowsAtTheFifthPatch) {
  for (int n : {4, 6}) {
    play(n);
    // One short of the threshold, so the bucket is seen to appear at 5 and not earlier.
    sweptCount(4);
    EXPECT_FALSE(active(at::Bucket)) << n;
    sweptCount(5);
    EXPECT_TRUE(active(at::Bucket)) << n;
    EXPECT_TRUE(active(at::Congrats)) << n;
    EXPECT_EQ(Time::timeScale(), 0) << n;
    pressOk(n);
    EXPECT_EQ(Time::timeScale(), 1) << n;
    EXPECT_FALSE(active(at::Congrats)) << n;
    reset();
  }
}

// Level 6 (and 4): every bucket loaded is not enough while a patch is left.
TEST_F(LevelRun, Level6CompletesOnlyWhenDumpedWithEveryPatchClean) {
  play(6, careerScene(), 5);
  sweptCount(5);
  pressOk(6);
  load(2);
  EXPECT_TRUE(active(at::Truck2Sign));
  EXPECT_TRUE(active(at::DumpGarbage));
  raise(GameConstants::isBucketDroped);
  seconds(4);
  EXPECT_FALSE(active(at::CompletePanel));
  // No second dump is raised: the one made with all buckets loaded still counts once the last
  // patch is clean.
  sweepAll();
  seconds(3.5);
  EXPECT_TRUE(active(at::CompletePanel));
  EXPECT_EQ(completed(), 6);
}

TEST_F(LevelRun, Level5DumpsOnlyAFullLoad) {
  play(5);
  load(1);
  // One bin of two is in, so this dump must not count. The flag is lowered again below, or the
  // second bin would meet a dump already reported.
  raise(GameConstants::isDrumDroped);
  seconds(4);
  EXPECT_FALSE(active(at::CompletePanel));
  EXPECT_FALSE(active(at::Congrats));
  GameConstants::isDrumDroped = false;
  load(1);
  EXPECT_TRUE(active(at::Congrats));
  EXPECT_EQ(congratsText(),
            "Congratulations! You have picked up all the garbage cans. Now dump them to garbage collecting area.");
  EXPECT_EQ(Time::timeScale(), 1);
  // The full load lasts over these frames, yet the dialogue must be asked for just once.
  steps(30);
  EXPECT_EQ(logged("ShowDumpGarbageDialogue....."), 1);
  raise(GameConstants::isDrumDroped);
  seconds(3.5);
  EXPECT_TRUE(active(at::CompletePanel));
}

TEST_F(LevelRun, Level7SecondContainerWaitsAtItsSpot) {
  play(7);
  EXPECT_FALSE(active(at::PickSign2));
  EXPECT_FALSE(active(at::DropSign2));
  raise(GameConstants::isContainerPicked);
  EXPECT_TRUE(active(at::HeliLoadSign));
  EXPECT_TRUE(active(at::DumpContainer));
  GameConstants::isContainerPicked = false;
  raise(GameConstants::isContainerDroped);
  EXPECT_TRUE(active(at::Congrats));
  EXPECT_EQ(congratsText(),
            "Congratulations! You have dropped the container at the junkyard. Now continue transporting junk container "
            "outside the city.");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(active(at::Container2));
  EXPECT_EQ(position(at::Container2), kSpot);
  EXPECT_FALSE(active(at::HeliLoadSign));
  pressOk(7);
  raise(GameConstants::isContainerPicked);
  EXPECT_TRUE(active(at::PickSign2));
  // At the second pick-up the level lowers the flag itself; after the first, the test had to do
  // it.
  EXPECT_FALSE(GameConstants::isContainerPicked);
  raise(GameConstants::isContainerDroped);
  EXPECT_FALSE(active(at::Heli));
  seconds(3.5);
  EXPECT_EQ(completed(), 7);
}

// A dump before the second bin is in does not end the truck's stage.
TEST_F(LevelRun, Level8IgnoresAnEarlyDump) {
  play(8);
  load(1);
  EXPECT_EQ(position(at::Bin), spawnPosition(1));
  raise(GameConstants::isDrumDroped);
  load(1);
  EXPECT_FALSE(active(at::Bin));
  EXPECT_TRUE(active("Truck1Sign2"));
  // The early dump is not carried over to the full load: 2 s later the truck is still in play, and
  // only a new dump ends its stage.
  seconds(2);
  EXPECT_TRUE(active(at::Truck1));
  EXPECT_FALSE(active(at::Heli));
  raise(GameConstants::isDrumDroped);
  seconds(0.6);
  EXPECT_FALSE(active(at::Truck1));
  EXPECT_TRUE(active(at::Heli));
  // Vehicle numbers are 0 for the first truck, 1 for the second and 2 for the helicopter.
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_TRUE(active(at::Congrats));
  EXPECT_EQ(Time::timeScale(), 1) << "level 8 does not hold play for its dialog";
  EXPECT_FALSE(active(at::MainCam));
}

TEST_F(LevelRun, Level9FifthPatchHoldsPlayInAnyStage) {
  play(9);
  load(2);
  sweptCount(5);
  EXPECT_TRUE(active(at::Congrats));
  EXPECT_EQ(congratsText(),
            "Congratulations! You have cleaned the garbage on the roads. Now continue cleaning the city.");
  EXPECT_EQ(Time::timeScale(), 0);
  pressOk(9);
  raise(GameConstants::isBucketDroped);
  seconds(1);
  EXPECT_TRUE(active(at::Truck2)) << "a patch is left";
  sweepAll();
  EXPECT_EQ(congratsText(), "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.");
  EXPECT_EQ(Time::timeScale(), 0);
  // With the time scale at 0 the wait for the next vehicle cannot run down, so 2 s of frames
  // change nothing until OK is pressed.
  seconds(2);
  EXPECT_TRUE(active(at::Truck2)) << "the change of vehicle waits for OK";
  pressOk(9);
  seconds(0.6);
  EXPECT_FALSE(active(at::Truck2));
  EXPECT_TRUE(active(at::Heli));
  EXPECT_FALSE(active(at::HeliLoadSign));
}

// The second truck's dump dialogue comes only with the stage's end.
TEST_F(LevelRun, Level10DumpDialogueOfTheSecondTruckComesWithItsEnd) {
  play(10);
  load(1);
  EXPECT_EQ(position(at::Bin), spawnPosition(1));
  load(1);
  EXPECT_EQ(logged("ShowDumpGarbageDialogue....."), 1);
  raise(GameConstants::isDrumDroped);
  EXPECT_EQ(congratsText(),
            "Congratulations! You have cleaned the garbage on the roads. Continue your duty using sweeper truck.");
  pressOk(10);
  seconds(0.6);
  EXPECT_TRUE(active(at::Truck2));
  EXPECT_FALSE(active(at::Truck1));
  EXPECT_EQ(GameConstants::vehicle, 1);
  // The bins used spawn points 0 and 1, so the buckets go on from 2 in the same list.
  EXPECT_EQ(position(at::Bucket), spawnPosition(2));
  load(1);
  EXPECT_EQ(position(at::Bucket), spawnPosition(3));
  load(1);
  EXPECT_EQ(sliderValue(), 1.0f);
  EXPECT_FALSE(active(at::Bucket));
  // Both buckets are in and the slider is full, but the count stays at the first truck's 1 until
  // the patches are clean and the load is dumped.
  steps(10);
  EXPECT_EQ(logged("ShowDumpGarbageDialogue....."), 1);
  sweepAll();
  raise(GameConstants::isBucketDroped);
  EXPECT_EQ(logged("ShowDumpGarbageDialogue....."), 2);
  EXPECT_EQ(congratsText(), "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.");
}

}  // namespace
}  // namespace dc::test
