// Dumping at the garbage yard with the real trucks and the real yard: the
// first truck docks in its bay by its rear sensor and tips on one press; the
// second truck docks by its rear door, tips while its button is held, and its
// tipped body reaching the second volume ends the dump. Timings, the game
// modes' reports and re-arming.
#include <gtest/gtest.h>

#include <string>

#include "machinery/job_site.h"
#include "platform/media/animation.h"

namespace dc::test {
namespace {

constexpr const char* kDrumTruck = "DrumTruck";
constexpr const char* kBucketTruck = "BucketTruck";
constexpr const char* kDumpButton = "DrumTruck/JobHud/DumpButton";
constexpr const char* kTipButton = "BucketTruck/JobHud/DumpButton";
constexpr double kTolerance = 4 * JobSite::kFrame;

// Placed a few metres before a bay, the truck backs into it (for at most
// `limit` seconds; four take it through the bay's volume).
bool backInto(JobSite& s, const char* truck, float bayX, double limit = 15) {
  s.place(truck, Vec3(bayX, 0.7f, 166), 180);
  s.frame();
  return s.driveUntil(
             truck, -1, [&] { return s.kinematic(truck); }, limit) > 0;
}

float angleTo(const GameObject& g, float degrees) {
  return glm::degrees(glm::angle(g.rotation() * glm::inverse(quatFromEuler(Vec3(0, degrees, 0)))));
}

TEST(Truck1Yard, EmptiesADrumThenDocksAndDumpsByItsOwnContacts) {
  JobSite s;
  ASSERT_GT(s.driveUntil(
                kDrumTruck, 1, [&] { return s.kinematic(kDrumTruck); }, 20),
            0);
  s.click("DrumTruck/JobHud/LiftControls/PickUpButton");
  ASSERT_GT(s.runUntil([&] { return s.active("DrumTruck/JobHud/LiftControls/DropButton"); }, 10), 0);
  s.click("DrumTruck/JobHud/LiftControls/DropButton");
  ASSERT_GT(s.runUntil([&] { return !s.kinematic(kDrumTruck); }, 5), 0);
  s.driveUntil(
      kDrumTruck, 1, [] { return false; }, 2);
  EXPECT_FALSE(CareerTask::done);

  ASSERT_TRUE(backInto(s, kDrumTruck, -12));
  const GameObject& truck = *s.find(kDrumTruck);
  EXPECT_LT(glm::distance(truck.position(), s.find("Yard/Truck1BayPose")->position()), 1e-3f);
  EXPECT_LT(angleTo(truck, 180), 0.01f);
  EXPECT_TRUE(CareerTask::done);
  EXPECT_FALSE(s.armed("Yard/Truck1Bay")) << "shut after the docking";
  EXPECT_TRUE(s.active(kDumpButton));
  EXPECT_FALSE(s.active("DrumTruck/Hud/Canvas"));
  EXPECT_FALSE(s.active("DrumTruck/Cameras/FollowCamera"));
  EXPECT_TRUE(s.active("Yard/Truck1DumpCamera"));
  EXPECT_FALSE(GameConstants::isDrumDroped);

  s.click(kDumpButton);
  EXPECT_TRUE(s.get<Animation>(kDrumTruck)->isPlaying("Take 0012"));
  EXPECT_EQ(Log::count("audio: play garbage_throw"), 1);
  EXPECT_TRUE(s.active("DrumTruck/DumpGarbage"));
  EXPECT_TRUE(s.active(kDumpButton)) << "the button stays up while the body tips";
  const double pressed = s.time();
  ASSERT_GT(s.runUntil([&] { return !s.active("DrumTruck/DumpGarbage"); }, 8), 0);
  EXPECT_NEAR(s.time() - pressed, 4, kTolerance);
  ASSERT_GT(s.runUntil([] { return GameConstants::isDrumDroped; }, 8), 0);
  EXPECT_NEAR(s.time() - pressed, 6, kTolerance);
  EXPECT_FALSE(s.kinematic(kDrumTruck));
  EXPECT_TRUE(s.active("DrumTruck/Hud/Canvas"));
  EXPECT_FALSE(s.active(kDumpButton));
  EXPECT_TRUE(s.active("DrumTruck/Cameras/FollowCamera"));
  EXPECT_FALSE(s.active("Yard/Truck1DumpCamera"));
  EXPECT_TRUE(GameConstants::ifHidePanel) << "career leaves the screen flag to the level";
  EXPECT_EQ(s.progress(), 0.25f);
}

// The bay shuts for 15 s after each docking and then takes the truck again,
// in career mode as in free mode: a career level that discards a dump made
// too early must leave the player a second one.
TEST(Truck1Yard, TheBayShutsForFifteenSecondsAfterEachDocking) {
  for (const std::string_view mode : {ids::mode::Career, ids::mode::Free}) {
    SCOPED_TRACE(std::string(mode));
    JobSite s(mode);
    ASSERT_TRUE(backInto(s, kDrumTruck, -15));
    const double docked = s.time();
    EXPECT_TRUE(s.active("Yard/Truck1Bay"));
    EXPECT_FALSE(s.armed("Yard/Truck1Bay"));
    s.click(kDumpButton);
    ASSERT_GT(s.runUntil([] { return GameConstants::isDrumDroped; }, 8), 0);
    EXPECT_EQ(GameConstants::ifHidePanel, mode == ids::mode::Career) << "free mode gives the screen back";

    ASSERT_FALSE(backInto(s, kDrumTruck, -15, 4)) << "a second docking within 15 s";
    EXPECT_GT(s.find(kDrumTruck)->position().z, 172) << "the truck went through the bay";
    ASSERT_GT(s.runUntil([&] { return s.armed("Yard/Truck1Bay"); }, 15), 0);
    EXPECT_NEAR(s.time() - docked, 15, kTolerance);
    ASSERT_FALSE(s.kinematic(kDrumTruck));
    EXPECT_TRUE(backInto(s, kDrumTruck, -15));
  }
}

TEST(Truck2Yard, TipsWhileHeldAndRearmsTenSecondsAfterTheTippedBodyArrives) {
  struct Case {
    std::string_view mode;
    bool bucketDroped, hidePanel;
  } cases[] = {{ids::mode::Career, true, true}, {ids::mode::Free, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode));
    JobSite s(c.mode);
    ASSERT_TRUE(backInto(s, kBucketTruck, 15));
    EXPECT_TRUE(GameConstants::ifHidePanel);
    EXPECT_TRUE(s.get<Animation>("BucketTruck/BackDoor/Door")->isPlaying("BackDoorOpen"));
    EXPECT_FALSE(s.active("BucketTruck/Hud/Canvas"));
    EXPECT_TRUE(s.active(kTipButton));
    EXPECT_TRUE(s.active("Ui/Message"));
    EXPECT_TRUE(s.active("BucketTruck/Cameras/GarbageCamera"));
    EXPECT_FALSE(s.armed("Yard/Truck2Entry"));
    EXPECT_FALSE(CareerTask::done);

    // Held for a moment, then let go: the body stops where it is.
    const GameObject& body = *s.find("BucketTruck/Container");
    s.pointer(kTipButton, EventTriggerType::PointerDown);
    const double firstPress = s.time();
    s.run(0.5);
    s.pointer(kTipButton, EventTriggerType::PointerUp);
    s.frame();
    const Quat held = body.localRotation();
    EXPECT_GT(glm::degrees(glm::angle(held)), 1);
    s.run(2);
    EXPECT_EQ(body.localRotation(), held);
    EXPECT_TRUE(s.active("BucketTruck/DumpGarbage")) << "the garbage falls 2 s after the first press";
    EXPECT_TRUE(s.armed("Yard/Truck2Tipped"));

    // Held again, it tips on from there until the rear reaches the second volume.
    s.pointer(kTipButton, EventTriggerType::PointerDown);
    ASSERT_GT(s.runUntil([&] { return !s.armed("Yard/Truck2Tipped"); }, 5), 0);
    const double arrived = s.time();
    EXPECT_LT(arrived - firstPress, 5);
    EXPECT_EQ(Log::count("audio: play garbage_drop"), 1);
    s.pointer(kTipButton, EventTriggerType::PointerUp);
    ASSERT_GT(s.runUntil([&] { return !s.active("BucketTruck/DumpGarbage"); }, 5), 0);
    EXPECT_NEAR(s.time() - firstPress, 5, kTolerance);

    ASSERT_GT(s.runUntil([&] { return !s.kinematic(kBucketTruck); }, 8), 0);
    EXPECT_NEAR(s.time() - arrived, 5, kTolerance);
    EXPECT_EQ(body.localEulerAngles(), Vec3(0));
    EXPECT_EQ(s.find("BucketTruck/BackDoor/Door")->localEulerAngles(), Vec3(0));
    EXPECT_FALSE(s.get<Animation>("BucketTruck/Container")->isPlaying());
    EXPECT_TRUE(s.active("BucketTruck/Hud/Canvas"));
    EXPECT_FALSE(s.active(kTipButton));
    EXPECT_FALSE(s.active("BucketTruck/Cameras/GarbageCamera"));
    EXPECT_FALSE(s.armed("Yard/Truck2Entry"));
    EXPECT_FALSE(GameConstants::isBucketDroped);

    ASSERT_GT(s.runUntil([&] { return s.armed("Yard/Truck2Entry"); }, 8), 0);
    EXPECT_NEAR(s.time() - arrived, 10, kTolerance);
    EXPECT_TRUE(s.armed("Yard/Truck2Tipped"));
    EXPECT_EQ(GameConstants::isBucketDroped, c.bucketDroped);
    EXPECT_EQ(GameConstants::ifHidePanel, c.hidePanel);
  }
}

}  // namespace
}  // namespace dc::test
