// The second garbage truck's career levels played in the real city from the
// first frame to the level-complete panel, through the truck's own inputs
// and HUD: sweeping, loading buckets, dumping at the yard. And a crash in
// each level, into a parked car or down the slipway into the river.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "career/play_truck2.h"
#include "machinery/dusty_plane_collision.h"

namespace dc::test {
namespace {

constexpr double kTolerance = 3 * 0.02;

// When each patch of the level was counted and when it went away.
class PatchWatch final : public driver::Autopilot {
 public:
  PatchWatch(const driver::DriveLoop& loop, std::vector<GameObject*> patches) : loop_(loop), patches_(patches) {}
  void tick(float) override {
    for (GameObject* p : patches_) {
      if (!counted_.count(p) && p->getComponent<DustyPlaneCollision>()->once) counted_[p] = loop_.time();
      if (!gone_.count(p) && !p->activeSelf()) gone_[p] = loop_.time();
    }
  }
  // Every counted patch stayed for the removal wait and then went.
  void expectEachGoneAfterItsWait() const {
    for (const auto& [p, at] : counted_) {
      ASSERT_TRUE(gone_.count(p)) << p->path() << " counted but still there";
      EXPECT_NEAR(gone_.at(p) - at, DustyPlaneCollision::kRemoveDelay, kTolerance) << p->path();
    }
  }
  std::size_t counted() const { return counted_.size(); }

 private:
  const driver::DriveLoop& loop_;
  std::vector<GameObject*> patches_;
  std::map<GameObject*, double> counted_, gone_;
};

class PlayLevelsTruck2 : public PlayTruck2 {
 protected:
  std::unique_ptr<PatchWatch> watch;

  void open(int number) {
    level = number;
    openTruck2Level(number, number - 1);
    if (HasFatalFailure()) return;
    std::vector<GameObject*> patches;
    const GameObject& all = get(levelPath("Patches"));
    for (std::size_t i = 0; i < all.childCount(); ++i) patches.push_back(all.child(i));
    watch = std::make_unique<PatchWatch>(*loop, patches);
    loop->add(*watch);
    switchSweeperOn();
  }

  // The panel comes, the level's number is saved, and the level selection
  // opens the next level and no further.
  void expectCompleted() {
    runUntil([&] { return shown(kLevelComplete); }, 30, "the level-complete panel");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(shown(kLevelFailed));
    EXPECT_EQ(completedLevels(), level);
    watch->expectEachGoneAfterItsWait();
    EXPECT_EQ(watch->counted(), get(levelPath("Patches")).childCount());

    ASSERT_NO_FATAL_FAILURE(openLevelSelection());
    driver.reset();
    watch.reset();
    EXPECT_TRUE(levelSelectable(level + 1));
    EXPECT_FALSE(levelSelectable(level + 2));
  }
};

TEST_F(PlayLevelsTruck2, Level2SweepsEveryPatch) {
  open(2);
  ASSERT_FALSE(HasFatalFailure());
  sweep({0, 1, 2, 3, 4, 5});
  ASSERT_FALSE(HasFatalFailure());
  expectCompleted();
}

// The avenue's dusty groups (the sweeper hides each patch it passes): the
// first clean brings out the second with its text on the objective strip,
// the second clean shows the sign; the run goes on in the career scene.
TEST_F(PlayLevelsTruck2, Level2DustGroupsChainToTheirSign) {
  open(2);
  ASSERT_FALSE(HasFatalFailure());
  const Vec2 south(0, -1);
  const GameObject& north = get(levelPath("DustGroups/North"));
  auto route = roads->route(truck().position(), driver::ground(truck().forward()), north.position(), south);
  ASSERT_TRUE(route);
  route->waypoints.push_back(Vec3(-3, 0.05f, -170));  // on down the avenue past both groups
  drive(*route, 300, "down the dusty avenue");
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t i = 0; i < north.childCount(); ++i) EXPECT_FALSE(north.child(i)->activeSelf()) << i;
  EXPECT_TRUE(shown(levelPath("DustGroups/South")));
  EXPECT_TRUE(shown(levelPath("DustGroups/Clean")));
  EXPECT_EQ(get("CareerManager/Canvas/ObjectiveStrip/Label").getComponent<Text>()->text, "Sweep on down the avenue");
  EXPECT_EQ(sceneName(), ids::scene::CareerMode);
}

// Five patches bring out the first bucket with the game held on the dialog;
// four buckets, then the last patches.
TEST_F(PlayLevelsTruck2, Level4SweepsFiveLoadsFourBucketsAndFinishesSweeping) {
  open(4);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(shown(kBucket)) << "the bucket waits for the sweeping";
  sweep({0, 6, 1, 2});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(shown(kBucket));
  sweep({3});
  ASSERT_FALSE(HasFatalFailure());
  for (int spawn : {0, 1, 2}) {
    loadBucket(spawn);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FLOAT_EQ(slider(), (spawn + 1) * 0.25f);
  }
  sweep({4});
  ASSERT_FALSE(HasFatalFailure());
  loadBucket(3);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(slider(), 1.0f);
  run(5);
  EXPECT_FALSE(shown(kLevelComplete)) << "a patch is still dirty";
  sweep({5});
  ASSERT_FALSE(HasFatalFailure());
  expectCompleted();
}

// All six patches, two buckets, then the dump with the road clean; the yard's
// second bay lets the truck go 5 s after the rear reaches its second volume
// and is armed again 5 s later.
TEST_F(PlayLevelsTruck2, Level6SweepsLoadsTwoBucketsAndDumps) {
  open(6);
  ASSERT_FALSE(HasFatalFailure());
  sweep({5, 4, 3, 2, 1, 0});
  ASSERT_FALSE(HasFatalFailure());
  loadBucket(0);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(slider(), 0.5f);
  loadBucket(1);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(slider(), 1.0f);
  const DumpTimes t = dumpAtYard();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NEAR(t.released - t.tipped, 5, kTolerance);
  EXPECT_NEAR(t.rearmed - t.tipped, 10, kTolerance);
  expectCompleted();
}

TEST_F(PlayLevelsTruck2, ACrashEndsEachLevelUnsaved) {
  enum class Crash { ParkedCar, Slipway };
  for (int number : {2, 4, 6})
    for (Crash crash : {Crash::ParkedCar, Crash::Slipway}) {
      SCOPED_TRACE("level " + std::to_string(number) + (crash == Crash::ParkedCar ? " car" : " slipway"));
      level = number;
      openTruck2Level(number, number - 1);
      ASSERT_FALSE(HasFatalFailure());
      if (crash == Crash::ParkedCar)
        crashIntoParkedCar();
      else
        driveDownSlipway();
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_FALSE(shown(kDriveHud));
      run(5);
      EXPECT_TRUE(shown(kLevelFailed));
      EXPECT_EQ(failReason(), crash == Crash::ParkedCar ? "You hit a car" : "You drove into the water");
      EXPECT_FALSE(shown(kLevelComplete));
      EXPECT_EQ(completedLevels(), number - 1);
      loop.reset();
      driver.reset();
      engine.reset();
      reset();
    }
}

}  // namespace
}  // namespace dc::test
