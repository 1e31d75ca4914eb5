// Pause in the real career scene: the pause button asks for a full-screen
// ad and freezes the game 3.5 s later; while it is frozen every game-time
// wait holds (the lifter's sequence, the instruction dialogue), and the ad's
// own sequence goes on in real time and closes; resume picks the waits up
// where they stopped.
#include "career/career_city.h"
#include "platform/bodies/rigidbody.h"

namespace dc::test {
namespace {

class CareerPause : public CareerCity {
 protected:
  static constexpr const char* kLift = "Vehicles/DrumTruck/JobHud/LiftControls";

  // The ad network up with an interstitial loaded, as after the splash screen.
  void adsReady() {
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_TRUE(ads);
    ads->showLogs = true;
    ads->InitializeAds();
    run(1.5);
  }
  // The level's drum set down right in front of the truck, so the lifter's
  // sequence can be timed without the drive there.
  void drumAhead() {
    GameObject& truck = get(kDrumTruck);
    get("Jobs/Drum").setPosition(truck.position() + truck.forward() * 5.0f);
    runUntil([&] { return shown(std::string(kLift) + "/PickUpButton"); }, 5, "the pick-up button");
  }
};

TEST_F(CareerPause, PauseHoldsTheGameTimeWaitsWhileTheAdRunsOnRealTime) {
  openLevel(3);
  adsReady();
  drumAhead();
  tap(std::string(kLift) + "/PickUpButton");
  const double pressed = loop->time();
  run(1);
  tap("CareerManager/Canvas/PauseButton");
  EXPECT_EQ(Log::count("Intersitial ad showing"), 1);
  runUntil([&] { return shown("CareerManager/Canvas/PausePanel"); }, 5, "the pause panel");
  EXPECT_NEAR(loop->time() - pressed, 1 + 3.5, 0.1) << "the panel comes 3.5 s after the press";
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(get(kDrumTruck).getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(shown("Vehicles/DrumTruck/Hud/Canvas"));

  // Frozen for 20 s of frames: the drop button (7.8 s after the press) does
  // not come, while the ad's sequence shows the ad and sees it closed.
  const double frozenAt = loop->time();
  const int closedBefore = Log::count("Interstitial Ad closed");
  run(20);
  EXPECT_EQ(loop->time(), frozenAt) << "game time stands still";
  EXPECT_FALSE(shown(std::string(kLift) + "/DropButton"));
  EXPECT_EQ(Log::count("adnet: show interstitial"), 1);
  EXPECT_EQ(Log::count("Interstitial Ad closed") - closedBefore, 1) << "the ad's sequence ran on real time";

  tap("CareerManager/Canvas/PausePanel/Resume");
  EXPECT_EQ(Time::timeScale(), 1);
  runUntil([&] { return shown(std::string(kLift) + "/DropButton"); }, 10, "the drop button");
  EXPECT_NEAR(loop->time() - pressed, 7.8, 0.1) << "the lifter's waits went on from where they stopped";
}

}  // namespace
}  // namespace dc::test
