// The drum and bucket jobs on the real trucks, drum and bucket, run by the
// trucks' own contacts with the job sites: the docking, the lifter's and the
// loader's timings, what each game mode reports, pause, and trucks that do
// not fit a site.
#include <gtest/gtest.h>

#include <string>

#include "machinery/job_site.h"
#include "platform/media/animation.h"

namespace dc::test {
namespace {

constexpr const char* kDrumTruck = "DrumTruck";
constexpr const char* kBucketTruck = "BucketTruck";
constexpr const char* kPickUp = "DrumTruck/JobHud/LiftControls/PickUpButton";
constexpr const char* kDrop = "DrumTruck/JobHud/LiftControls/DropButton";
constexpr const char* kHeldDrum = "DrumTruck/Lifter/HeldDrum";
constexpr const char* kBucketPickUp = "BucketTruck/JobHud/PickUpButton";
constexpr double kTolerance = 4 * JobSite::kFrame;  // each chained wait ends on the first frame after it

// The drum truck drives straight on into the drum's volume.
bool dockAtDrum(JobSite& s) {
  return s.driveUntil(
             kDrumTruck, 1, [&] { return s.kinematic(kDrumTruck); }, 20) > 0;
}
// The bucket truck backs straight up to the bucket.
bool dockAtBucket(JobSite& s) {
  return s.driveUntil(
             kBucketTruck, -1, [&] { return s.kinematic(kBucketTruck); }, 20) > 0;
}
// From docked to released, pressing each button as soon as it shows.
void emptyDrum(JobSite& s) {
  s.click(kPickUp);
  ASSERT_GT(s.runUntil([&] { return s.active(kDrop); }, 10), 0);
  s.click(kDrop);
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kDrumTruck); }, 5), 0);
}
void emptyBucket(JobSite& s) {
  s.click(kBucketPickUp);
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kBucketTruck); }, 6), 0);
}

TEST(DrumJob, DocksLiftsEmptiesAndLowersOnTime) {
  JobSite s;
  ASSERT_TRUE(dockAtDrum(s));
  EXPECT_FALSE(s.active("Drum/Armed"));
  EXPECT_TRUE(s.active("Drum/Placeholder"));
  EXPECT_TRUE(s.active("DrumTruck/Cameras/GarbageCamera"));
  EXPECT_FALSE(s.active("DrumTruck/Cameras/FollowCamera"));
  EXPECT_TRUE(s.active(kPickUp));
  EXPECT_FALSE(s.active(kDrop));
  EXPECT_FALSE(s.active("DrumTruck/Hud/Canvas"));
  const Vec3 docked = s.find(kDrumTruck)->position();
  s.run(1);
  EXPECT_LT(glm::distance(s.find(kDrumTruck)->position(), docked), 1e-3f) << "the docked truck stays put";

  s.click(kPickUp);
  EXPECT_FALSE(s.active(kPickUp));
  EXPECT_TRUE(GameConstants::ifHidePanel);
  EXPECT_TRUE(s.get<Animation>(kDrumTruck)->isPlaying("Take 0010"));
  const double pressed = s.time();
  ASSERT_GT(s.runUntil([&] { return s.active(kHeldDrum); }, 10), 0);
  EXPECT_NEAR(s.time() - pressed, 3.15, kTolerance);
  EXPECT_FALSE(s.active("Drum/Placeholder"));
  ASSERT_GT(s.runUntil([&] { return s.active("DrumTruck/LifterGarbage"); }, 10), 0);
  EXPECT_NEAR(s.time() - pressed, 6.3, kTolerance);
  ASSERT_GT(s.runUntil([&] { return s.active(kDrop); }, 10), 0);
  EXPECT_NEAR(s.time() - pressed, 7.8, kTolerance);
  EXPECT_FALSE(s.active("DrumTruck/LifterGarbage"));
  EXPECT_TRUE(s.kinematic(kDrumTruck));

  s.click(kDrop);
  EXPECT_FALSE(s.active(kDrop));
  EXPECT_TRUE(s.get<Animation>(kDrumTruck)->isPlaying("Take 0011"));
  const double dropped = s.time();
  ASSERT_GT(s.runUntil([&] { return !s.active(kHeldDrum); }, 5), 0);
  EXPECT_NEAR(s.time() - dropped, 1.3, kTolerance);
  EXPECT_TRUE(s.active("Drum/Placeholder"));
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kDrumTruck); }, 5), 0);
  EXPECT_NEAR(s.time() - dropped, 3.3, kTolerance);
  EXPECT_TRUE(s.active("DrumTruck/Hud/Canvas"));
  EXPECT_TRUE(s.active("DrumTruck/Cameras/FollowCamera"));
  EXPECT_FALSE(s.active("DrumTruck/Cameras/GarbageCamera"));

  // Handed back: the pedal drives it again, and the spent drum stays spent.
  const float z = s.find(kDrumTruck)->position().z;
  s.driveUntil(
      kDrumTruck, 1, [] { return false; }, 3);
  EXPECT_GT(s.find(kDrumTruck)->position().z, z + 2);
  EXPECT_FALSE(s.kinematic(kDrumTruck));
}

// Career moves the slider one step of 1/divider, free mode raises its flags
// (the drum's screen flag stays raised elsewhere); any other mode reports
// nothing. The same for drums and buckets.
TEST(LoadingJobs, ReportByGameMode) {
  struct Case {
    std::string_view mode;
    float progress;
    bool freeFlags;
  } cases[] = {{ids::mode::Career, 0.25f, false}, {ids::mode::Free, 0, true}, {"Tutorial", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode));
    {
      JobSite s(c.mode);
      ASSERT_TRUE(dockAtDrum(s));
      emptyDrum(s);
      EXPECT_EQ(s.progress(), c.progress);
      EXPECT_EQ(GameConstants::isDrumPicked, c.freeFlags);
      EXPECT_EQ(GameConstants::ifHidePanel, !c.freeFlags);
    }
    {
      JobSite s(c.mode);
      ASSERT_TRUE(dockAtBucket(s));
      EXPECT_EQ(GameConstants::isBucketPicked, c.freeFlags);
      EXPECT_EQ(GameConstants::ifHidePanel, c.freeFlags);
      emptyBucket(s);
      EXPECT_EQ(s.progress(), c.progress);
      EXPECT_EQ(GameConstants::isBucketDroped, c.freeFlags);
      EXPECT_FALSE(GameConstants::ifHidePanel);
    }
  }
}

// Game speed 0 holds the lift, the lowering and the release where they are.
TEST(DrumJob, PauseHoldsEveryWait) {
  JobSite s;
  ASSERT_TRUE(dockAtDrum(s));
  s.click(kPickUp);
  s.run(1);
  s.engine().setTimeScale(0);
  s.run(30);
  EXPECT_FALSE(s.active(kHeldDrum));
  EXPECT_FALSE(s.active(kDrop));
  s.engine().setTimeScale(1);
  const double resumed = s.time();
  ASSERT_GT(s.runUntil([&] { return s.active(kDrop); }, 10), 0);
  EXPECT_NEAR(s.time() - resumed, 6.8, kTolerance);

  s.click(kDrop);
  s.run(2);
  s.engine().setTimeScale(0);
  s.run(30);
  EXPECT_TRUE(s.kinematic(kDrumTruck));
  EXPECT_FALSE(s.active(kHeldDrum));
  s.engine().setTimeScale(1);
  const double again = s.time();
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kDrumTruck); }, 5), 0);
  EXPECT_NEAR(s.time() - again, 1.3, kTolerance);
  EXPECT_EQ(s.progress(), 0.25f);
}

TEST(BucketJob, DocksLiftsIntoTheHopperAndReleases) {
  JobSite s;
  ASSERT_TRUE(dockAtBucket(s));
  EXPECT_FALSE(s.active("GarbageBucket/Armed"));
  EXPECT_TRUE(s.get<Animation>("BucketTruck/BackDoor/Door")->isPlaying("BackDoorOpen"));
  EXPECT_TRUE(s.active("BucketTruck/BackJack"));
  EXPECT_TRUE(s.active(kBucketPickUp));
  EXPECT_TRUE(s.active("Ui/Message"));
  EXPECT_TRUE(s.active("BucketTruck/Cameras/GarbageCamera"));
  EXPECT_FALSE(s.active("BucketTruck/Hud/Canvas"));

  const Vec3 stand = s.find("GarbageBucket/Bucket")->position();
  s.click(kBucketPickUp);
  const double pressed = s.time();
  // The bucket's own volume meets the hopper's bottom on its way up.
  ASSERT_GT(s.runUntil([&] { return s.active("GarbageBucket/Placeholder"); }, 5), 0);
  EXPECT_LT(s.time() - pressed, 2.0);
  EXPECT_GT(s.find("GarbageBucket/Bucket")->position().y, stand.y + 1);
  EXPECT_FALSE(s.active(kBucketPickUp));
  EXPECT_FALSE(s.active("BucketTruck/Cameras/GarbageCamera"));
  EXPECT_TRUE(s.active("BucketTruck/Hud/Canvas"));
  EXPECT_TRUE(s.kinematic(kBucketTruck));
  const double reached = s.time();
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kBucketTruck); }, 3), 0);
  EXPECT_NEAR(s.time() - reached, 1.0, kTolerance);
  EXPECT_FALSE(s.active("BucketTruck/BackJack"));
  EXPECT_EQ(s.progress(), 0.25f);

  // Emptied, the lifted bucket goes back where it stood, liftable again.
  s.run(3);
  EXPECT_TRUE(s.active("GarbageBucket/Bucket"));
  EXPECT_LT(glm::distance(s.find("GarbageBucket/Bucket")->position(), stand), 1e-4f);
  EXPECT_EQ(s.progress(), 0.25f);
}

// A site waits for its own truck's part: another truck passes through and
// the site stays armed, the truck free.
TEST(JobSites, StayArmedForAnotherTruck) {
  struct Case {
    const char* truck;
    Vec3 from;
    float heading, pedal;
    const char* site;
    float passZ;  // the truck has gone through once its origin passes this
  } cases[] = {
      {kBucketTruck, {1, 0.65f, 20}, 0, 1, "Drum/Armed", 36},
      {kBucketTruck, {-15, 0.7f, 168}, 180, -1, "Yard/Truck1Bay", 176},
      {kDrumTruck, {15, 0.7f, 168}, 180, -1, "Yard/Truck2Entry", 176},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.truck) + " at " + c.site);
    JobSite s;
    s.place(c.truck, c.from, c.heading);
    s.frame();
    const std::string truck = c.truck;
    ASSERT_GT(s.driveUntil(
                  truck, c.pedal, [&] { return s.find(truck)->position().z > c.passZ; }, 20),
              0);
    EXPECT_TRUE(s.armed(c.site));
    EXPECT_FALSE(s.kinematic(truck));
    EXPECT_FALSE(CareerTask::done);
  }
}

}  // namespace
}  // namespace dc::test
