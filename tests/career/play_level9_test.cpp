// Level 9 played in the real city from its first frame to the level-complete
// panel in "Arrow" controls: the second truck loads two buckets, sweeps the
// eight patches of its avenue (the fifth holds play on a word of praise) and
// dumps at the yard; the truck stage's dialog holds play until OK, then the
// helicopter comes out, flown by the control panel's keys, and carries one
// container to the junkyard. A crash with either vehicle fails the level and
// saves nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/levels/level9.h"
#include "career/play_heli.h"
#include "career/play_truck2.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

constexpr int kLevel = 9;
constexpr int kBefore = 8;  // "CompletedLevels" when the level is opened
// The avenue's southbound lane from the north end: every patch in one pass.
const std::vector<int> kPatchesSouthward{5, 4, 3, 2, 1, 7, 0, 6};
const std::string kContainer = "Levels/Level9/Containers/0";
const std::string kDropZone = "Levels/Level9/DropZone";
const std::string kDropSign = "Jobs/DropSign";

// Each showing of the level's congratulation dialog: its text, the patches
// counted then, and whether play stood still for as long as it was up.
class DialogWatch final : public driver::Autopilot {
 public:
  struct Showing {
    std::string text;
    int counted = 0;
    bool frozen = true;
  };

  DialogWatch(const driver::DriveLoop& loop, GameObject& dialog, const Text& text)
      : loop_(loop), dialog_(dialog), text_(text) {}

  void tick(float) override {
    if (!dialog_.activeInHierarchy()) {
      up_ = false;
      return;
    }
    if (!up_) {
      up_ = true;
      since_ = loop_.time();
      showings_.push_back({text_.text, DustyPlaneCollision::counter, true});
    }
    Showing& now = showings_.back();
    now.frozen = now.frozen && Time::timeScale() == 0 && loop_.time() == since_;
  }
  const std::vector<Showing>& showings() const { return showings_; }

 private:
  const driver::DriveLoop& loop_;
  GameObject& dialog_;
  const Text& text_;
  std::vector<Showing> showings_;
  bool up_ = false;
  double since_ = 0;
};

class Level9Play : public PlayHeli<PlayTruck2> {
 protected:
  std::unique_ptr<DialogWatch> watch;

  void open() {
    level = kLevel;
    ASSERT_NO_FATAL_FAILURE(openTruck2Level(kLevel, kBefore));
    watch = std::make_unique<DialogWatch>(*loop, get(congrats()), *get(congrats() + "/Text").getComponent<Text>());
    loop->add(*watch);
  }

  // Two buckets, the patches, the dump; the stage's dialog is left up.
  // With `lastAfterDump` one patch is still dirty at the dump, and the
  // stage waits for it.
  void playTruckStage(bool lastAfterDump = false) {
    ASSERT_NO_FATAL_FAILURE(switchSweeperOn());
    ASSERT_NO_FATAL_FAILURE(loadBucket(0));
    EXPECT_EQ(slider(), 0.5f);
    ASSERT_NO_FATAL_FAILURE(loadBucket(1));
    EXPECT_EQ(slider(), 1.0f);
    runUntil([&] { return !shown(kBucket); }, 1, "the bucket put away with the truck full");
    // The way to the yard runs over the southernmost patches: the one left
    // for later is the first on the avenue.
    std::vector<int> beforeDump = kPatchesSouthward;
    if (lastAfterDump) beforeDump.erase(beforeDump.begin());
    ASSERT_NO_FATAL_FAILURE(sweep(beforeDump));
    ASSERT_NO_FATAL_FAILURE(dumpAtYard(!lastAfterDump));
    if (lastAfterDump) {
      // Out before the yard is armed again; the dump counts at the re-arm.
      ASSERT_NO_FATAL_FAILURE(leaveYard());
      runUntil([&] { return armed(kEntry); }, 15, "the yard's re-arm");
      run(2);
      EXPECT_TRUE(GameConstants::isBucketDroped);
      EXPECT_FALSE(shown(congrats())) << "the truck stage ended with a patch dirty";
      EXPECT_FALSE(shown(kHeli));
      ASSERT_NO_FATAL_FAILURE(sweep({kPatchesSouthward.front()}));
    }
    runUntil([&] { return shown(congrats()); }, 1, "the truck stage's dialog");
  }

  // OK on the truck stage's dialog; half a second later the truck is away
  // and the helicopter out, in the pilot's hands.
  void changeToHeli(const driver::HeliPilotSettings& settings = {}) {
    ASSERT_NO_FATAL_FAILURE(pressOk());
    EXPECT_EQ(Time::timeScale(), 1);
    loop->frame();
    EXPECT_TRUE(shown(kTruck2)) << "the truck went before the change's wait";
    runUntil([&] { return shown(kHeli); }, 1, "the helicopter");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(shown(kTruck2));
    EXPECT_FALSE(shown(kDropSign)) << "the drop sign shows before a container is picked up";
    ASSERT_NO_FATAL_FAILURE(takeHeli(settings));
  }

  void expectFailed() {
    runUntil([&] { return shown(kLevelFailed); }, 30, "the level-failed panel");
    run(5);
    EXPECT_FALSE(shown(kLevelComplete));
    EXPECT_EQ(completedLevels(), kBefore);
  }

  // A new start of the game on the saved prefs, straight into level selection.
  void relaunchIntoLevelSelection() {
    loop.reset();
    driver.reset();
    pilot.reset();
    watch.reset();
    engine.reset();
    reset();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.prefsFile = dir / "prefs.json";
    engine = std::make_unique<Engine>(c);
    GameObject::create("AdsManager")->addComponent<AdsManager>();
    const auto error = engine->loadSceneNow(ids::scene::LevelSelection);
    ASSERT_FALSE(error) << error->what();
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
    loop->frame();
  }
};

TEST_F(Level9Play, BothStagesCompleteTheLevelAndOpenTheLast) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_FALSE(shown(kHeli));
  EXPECT_EQ(GameConstants::divider, 2);
  ASSERT_NO_FATAL_FAILURE(playTruckStage());

  // The fifth patch held play on its own words; the dump, with the road
  // clean, holds it on the truck stage's.
  EXPECT_EQ(Time::timeScale(), 0);
  const double frozenAt = loop->time();
  const Vec3 truckAt = truck().position();
  run(1);
  EXPECT_EQ(loop->time(), frozenAt);
  EXPECT_EQ(truck().position(), truckAt);
  EXPECT_FALSE(shown(kHeli)) << "the helicopter came out under the dialog";
  const auto& seen = watch->showings();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text,
            "Congratulations! You have cleaned the garbage on the roads. Now continue cleaning the city.");
  EXPECT_EQ(seen[0].counted, 5) << "praised at the fifth patch";
  EXPECT_TRUE(seen[0].frozen) << "play ran on under the five-patches dialog";
  EXPECT_EQ(seen[1].text, "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.");
  EXPECT_TRUE(seen[1].frozen);

  ASSERT_NO_FATAL_FAILURE(changeToHeli());
  ASSERT_NO_FATAL_FAILURE(flyToContainer(kContainer));
  EXPECT_TRUE(pilot->flyingByKeys());
  ASSERT_NO_FATAL_FAILURE(attachContainer(kContainer));
  runUntil([&] { return shown(kDropSign); }, 1, "the drop sign after the pick-up");
  ASSERT_NO_FATAL_FAILURE(flyToDropZone(kDropZone));
  ASSERT_NO_FATAL_FAILURE(dropContainer(kDropZone));

  runUntil([&] { return shown(kLevelComplete); }, 30, "the level-complete panel");
  EXPECT_FALSE(shown(kLevelFailed));
  EXPECT_FALSE(shown(kHeli)) << "the helicopter was not put away";
  EXPECT_EQ(watch->showings().size(), 2u) << "a dialog came up in the helicopter stage";
  EXPECT_EQ(completedLevels(), kLevel);

  ASSERT_NO_FATAL_FAILURE(relaunchIntoLevelSelection());
  EXPECT_TRUE(levelSelectable(kLevel));
  EXPECT_TRUE(levelSelectable(kLevel + 1));
}

TEST_F(Level9Play, TheTruckIntoAParkedCarFailsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(crashIntoParkedCar());
  EXPECT_FALSE(shown(kDriveHud));
  expectFailed();
}

// The truck stage ends only once the last patch is swept after the dump.
TEST_F(Level9Play, TheHelicopterIntoABuildingFailsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(playTruckStage(true));
  ASSERT_NO_FATAL_FAILURE(changeToHeli(lowOverTown()));
  ASSERT_NO_FATAL_FAILURE(crashIntoBuilding());
  expectFailed();
  EXPECT_FALSE(shown("Vehicles/Helicopter/Hud")) << "the helicopter's controls stay up after the crash";
}

}  // namespace
}  // namespace dc::test
