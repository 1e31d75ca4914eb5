// Career levels 1, 3 and 5 played in the real city with the first garbage
// truck, from the level's start to its end panel: driven by its own inputs
// to each bin, the lifter and the yard worked by their buttons, the game's
// own waits. A finished level saves its number and opens the next one in the
// level selection; a crash on the way ends it with nothing saved.
#include <gtest/gtest.h>

#include <string>

#include "career/play_truck1.h"
#include "machinery/clip_pose.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

constexpr const char* kDumpDialogue = "CareerManager/Canvas/DumpGarbageDialogue";
constexpr const char* kDumpSign = "Jobs/Truck1DumpSign";
constexpr const char* kDumpCutScene = "GarbageYard/DumpCutScene";

class PlayLevelsTruck1 : public PlayTruck1<> {
 protected:
  std::string congrats() const { return levelPath() + "/Canvas/CongratsDialog"; }

  // The level-complete panel, and "CompletedLevels" saved as `number`.
  void expectCompleted(int number) {
    runUntil([&] { return shown(kLevelComplete); }, 10, "the level-complete panel");
    EXPECT_EQ(completedLevels(), number);
    EXPECT_FALSE(shown(kTruck)) << "the level puts the truck away";
  }

  // The level selection, loaded as the game would next, offers levels up to
  // `number` + 1 and no further.
  void expectOpenUpTo(int number) {
    ASSERT_NO_FATAL_FAILURE(openLevelSelection());
    EXPECT_TRUE(levelSelectable(number));
    EXPECT_TRUE(levelSelectable(number + 1)) << "the next level is open";
    EXPECT_FALSE(levelSelectable(number + 2));
  }
};

TEST_F(PlayLevelsTruck1, Level3FourBinsOneAfterAnotherWithTheHalfDialogOnTheWay) {
  ASSERT_NO_FATAL_FAILURE(openLevel(3, 2));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(testing::Message() << "bin " << k);
    ASSERT_NO_FATAL_FAILURE(driveToBin(k));
    ASSERT_NO_FATAL_FAILURE(emptyBin());
    loop->frame();  // the level reads the slider
    EXPECT_EQ(shown(congrats()), k == 1) << "the half dialog comes with the second bin only";
    if (k == 1) {
      EXPECT_EQ(Time::timeScale(), 1) << "play goes on under the half dialog";
      ASSERT_NO_FATAL_FAILURE(tap(congrats() + "/Ok"));
      EXPECT_FALSE(shown(congrats()));
    }
  }
  // The level is done 3 s after the fourth bin.
  const double lastBin = loop->time();
  runUntil([&] { return completedLevels() == 3; }, 5, "the progress saved");
  EXPECT_NEAR(loop->time() - lastBin, 3, 0.1);
  ASSERT_NO_FATAL_FAILURE(expectCompleted(3));
  ASSERT_NO_FATAL_FAILURE(expectOpenUpTo(3));
}

TEST_F(PlayLevelsTruck1, Level5TwoBinsThenTheDumpAtTheYard) {
  ASSERT_NO_FATAL_FAILURE(openLevel(5, 4));
  EXPECT_FALSE(shown(kDumpSign));
  ASSERT_NO_FATAL_FAILURE(driveToBin(0));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  loop->frame();
  EXPECT_FALSE(shown(kDumpDialogue) || shown(congrats()));
  ASSERT_NO_FATAL_FAILURE(driveToBin(1));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  loop->frame();
  // Full: the dump dialogue and the congratulation come up once, the bin goes.
  EXPECT_TRUE(shown(kDumpDialogue));
  EXPECT_TRUE(shown(congrats()));
  EXPECT_TRUE(shown(kDumpSign));
  EXPECT_FALSE(shown(kDrum));
  ASSERT_NO_FATAL_FAILURE(tap(congrats() + "/Ok"));
  ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
  EXPECT_FALSE(shown(congrats())) << "shown once";
  ASSERT_NO_FATAL_FAILURE(dumpAtYard());
  // The yard's closing shot: the truck, its HUD and its camera go, a
  // stand-in tips its body in the bay, and the panel comes up over it.
  runUntil([&] { return shown(kDumpCutScene); }, 4, "the yard's closing shot, as the level completes");
  loop->frame();  // its start, on the frame after it is shown
  EXPECT_FALSE(shown(kTruck));
  EXPECT_FALSE(get(std::string(kTruck) + "/Hud/Canvas").activeSelf());
  EXPECT_FALSE(get(std::string(kTruck) + "/Cameras/FollowCamera").activeSelf());
  run(3.1);
  const Quat tipped = get(std::string(kDumpCutScene) + "/StandInTruck/Body").localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(tipped)), 40, 1) << "the stand-in's body tips all the way";
  ASSERT_NO_FATAL_FAILURE(expectCompleted(5));
  EXPECT_TRUE(shown(std::string(kDumpCutScene) + "/CutSceneCamera"));
  for (const char* button : {"NextLevel", "MainMenu"}) {
    const GameObject& g = get(std::string(kLevelComplete) + "/" + button);
    EXPECT_EQ(engine->ui().pressTarget(g.getComponent<RectTransform>()->rect().center()), &g)
        << button << " takes a tap over the closing shot";
  }
  ASSERT_NO_FATAL_FAILURE(expectOpenUpTo(5));
}

TEST_F(PlayLevelsTruck1, Level1OneBinAndTheDumpCompleteWithoutTheStageDialog) {
  ASSERT_NO_FATAL_FAILURE(openLevel(1, 0));
  const auto arrowShown = [&](int i) { return shown(levelPath() + "/Arrows/" + std::to_string(i)); };
  EXPECT_TRUE(arrowShown(0) && !arrowShown(1));
  EXPECT_FALSE(shown(kDumpSign));
  ASSERT_NO_FATAL_FAILURE(driveToBin(0));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  loop->frame();
  EXPECT_FLOAT_EQ(slider(), 0.5f);
  EXPECT_TRUE(arrowShown(1) && !arrowShown(0)) << "the arrow moves on to the yard";
  EXPECT_TRUE(shown(kDumpDialogue));
  EXPECT_TRUE(shown(kDumpSign));
  EXPECT_FALSE(shown(kDrum));
  ASSERT_NO_FATAL_FAILURE(driveToYardAndDock());
  ASSERT_NO_FATAL_FAILURE(dumpAtYard());
  // Played from the level list the first stage is the whole level: no
  // dialog for the next truck, the level just completes.
  bool dialog = false;
  runUntil(
      [&] {
        dialog = dialog || shown(congrats());
        return shown(kLevelComplete);
      },
      10, "the level-complete panel");
  EXPECT_FALSE(dialog);
  EXPECT_FALSE(shown(kBucketTruck) || shown(kHeli)) << "no second stage";
  ASSERT_NO_FATAL_FAILURE(expectCompleted(1));
  ASSERT_NO_FATAL_FAILURE(expectOpenUpTo(1));
}

TEST_F(PlayLevelsTruck1, ACrashOnTheWayFailsTheLevelAndSavesNothing) {
  enum class Crash { ParkedCar, River };
  struct Case {
    int level, completed;
    Crash crash;
  } cases[] = {{1, 4, Crash::ParkedCar}, {3, 2, Crash::River}, {5, 7, Crash::ParkedCar}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(openLevel(c.level, c.completed));
    if (c.crash == Crash::ParkedCar)
      ASSERT_NO_FATAL_FAILURE(crashIntoParkedCar());
    else
      ASSERT_NO_FATAL_FAILURE(driveIntoTheRiver());
    runUntil([&] { return shown(kLevelFailed); }, 10, "the game-over panel");
    EXPECT_EQ(Log::contains("LEVEL FAIL TRAFFIC HIT"), c.crash == Crash::ParkedCar) << "crashed by the wrong cause";
    EXPECT_EQ(failReason(), c.crash == Crash::ParkedCar ? "You hit a car" : "You drove into the water");
    if (c.crash == Crash::River) {
      EXPECT_LT(get(kTruck).position().y, -0.5f) << "in the water";
    }
    EXPECT_FALSE(GameConstants::crashed) << "the level takes the crash";
    EXPECT_FALSE(shown(kDriveControls));
    EXPECT_FALSE(shown(kLevelComplete));
    EXPECT_EQ(completedLevels(), c.completed);
  }
}

// The crew member on the drum truck's rear step, moved by the HUD's touch
// controls: held left, the figure sways out to the right (the turn throws
// it outward); let go, it stands upright again; backing up, it looks back.
TEST_F(PlayLevelsTruck1, TheRearRiderSwaysOutOfATurnAndLooksBackWhileReversing) {
  ASSERT_NO_FATAL_FAILURE(openLevel(3, 2));
  const std::string rider = std::string(kTruck) + "/RearRider/Figure";
  const ClipPose& body = *get(rider).getComponent<ClipPose>();
  const ClipPose& head = *get(rider + "/Head").getComponent<ClipPose>();
  const auto press = [&](const char* control, TouchPhase phase) {
    const GameObject& g = get(std::string(kDriveControls) + "/" + control);
    engine->input().queueTouch(0, phase, g.getComponent<RectTransform>()->rect().center());
    loop->frame();
  };
  press("LeftArrow", TouchPhase::Began);
  run(1.5);  // longer than the clip: played again, it holds the pose
  EXPECT_NEAR(body.currentEuler().z, -18, 0.5) << "swayed right";
  press("LeftArrow", TouchPhase::Ended);
  run(1.5);
  EXPECT_NEAR(body.currentEuler().z, 0, 0.5) << "upright again";
  press("Brake", TouchPhase::Began);
  runUntil([&] { return head.currentEuler().y > 150; }, 8, "looking back");
  EXPECT_LT(glm::dot(truck1Body().velocity(), get(kTruck).forward()), 0) << "backing up";
  press("Brake", TouchPhase::Ended);
}

}  // namespace
}  // namespace dc::test
