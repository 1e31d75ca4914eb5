// The career manager during play: instruction dialogues, pause, the ends of
// a level and the buttons that leave it.
#include <string>
#include <vector>

#include "career/manager_fixture.h"
#include "platform/bodies/rigidbody.h"
#include "platform/media/tween.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

// Panels are looked up by their full path under the prefab's canvas, so each test adds just the
// panel's name.
const std::string kCanvas = "CareerManager/Canvas/";

// ---- instruction dialogues

TEST_F(CareerRun, DialoguesShownTogetherHideOnTheirOwnTimers) {
  load();
  // The lambdas capture nothing, so they convert to plain function pointers and the table needs no
  // std::function.
  struct Dialogue {
    void (*show)(CareerModeManager&);
    const char* panel;
    const char* hideLine;
    double wait;
  } dialogues[] = {
      {[](CareerModeManager& m) { m.ShowPickBucketDialogue(); }, "PickBucketDialogue", "HidePickBucketDialogue.....",
       5},
      {[](CareerModeManager& m) { m.ShowDumpGarbageDialogue(); }, "DumpGarbageDialogue", "HideDumpGarbageDialogue.....",
       5},
      {[](CareerModeManager& m) { m.ShowPickContainerDialogue(); }, "PickContainerDialogue",
       "HidePickContainerDialogue.....", 5},
      {[](CareerModeManager& m) { m.ShowDumpContainereDialogue(); }, "DumpContainerDialogue",
       "HideDumpContainereDialogue.....", 5},
      {[](CareerModeManager& m) { m.ShowCleanDirtyRoadsDialogue(); }, "CleanDirtyRoadsDialogue",
       "HideCleanDirtyRoadsDialogue.....", 7},
  };
  for (const Dialogue& d : dialogues) d.show(*manager);
  EXPECT_EQ(logged("ShowPickBucketDialogue....."), 1);
  EXPECT_EQ(logged("ShowCleanDirtyRoadsDialogue....."), 1);
  double now = 0;
  // Times since the dialogues were shown, placed on both sides of the two waits of 5 s and 7 s.
  // The loop steps only the difference: 4.9, 0.2, 1.8 and 0.2 s. At 5.1 the four short ones are
  // gone with one hide line each, and the road dialogue is still up.
  for (double t : {4.9, 5.1, 6.9, 7.1}) {
    seconds(t - now);
    now = t;
    for (const Dialogue& d : dialogues) {
      SCOPED_TRACE(std::string(d.panel) + " at " + std::to_string(t));
      EXPECT_EQ(active(kCanvas + d.panel), t < d.wait);
      EXPECT_EQ(logged(d.hideLine), t < d.wait ? 0 : 1);
    }
  }
}

TEST_F(CareerRun, ASecondCallKeepsThePanelAndTheFirstTimerHidesIt) {
  load();
  // With a 2 s wait the calls at 0 s and 1 s run out at 2 s and 3 s. At 2.1 s the first timer has
  // hidden the panel although the second call came later; by 3.1 s the second timer has run too
  // and logged its own hide line, which makes two.
  manager->wait = 2;
  manager->ShowPickBucketDialogue();
  seconds(1);
  manager->ShowPickBucketDialogue();
  seconds(1.1);
  EXPECT_FALSE(active(kCanvas + "PickBucketDialogue"));
  seconds(1);
  EXPECT_EQ(logged("HidePickBucketDialogue....."), 2);
}

// ---- pause

TEST_F(CareerRun, PauseComesAfterTheAdAndFreezesOnlyThePlayersVehicle) {
  struct Case {
    int vehicle;
    const char* body;  // the object whose rigid body freezes, "" for none
    const char* controls;
    const char* line;  // logged on pause, "" for none
  } cases[] = {
      {0, "Truck1", "Truck1Controls", ""},
      {1, "Truck2", "Truck2Controls", "pauseButton1 activated..."},
      {2, "Heli/Body", "HeliControls", ""},
      {3, "", "", ""},
  };
  const char* bodies[] = {"Truck1", "Truck2", "Heli/Body"};
  const char* controls[] = {"Truck1Controls", "Truck2Controls", "HeliControls"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vehicle);
    // Ends the fixture's current state and sets up a new one, so that each case starts from a
    // freshly loaded scene within one test.
    TearDown();
    SetUp();
    load();
    GameConstants::vehicle = c.vehicle;
    engine->setTimeScale(0.5f);  // the pause button sets the game running first
    Log::clear();
    tap(kCanvas + "PauseButton");
    EXPECT_EQ(engine->timeScale(), 1);
    EXPECT_EQ(logged(kAdRequested), 1);
    // The panel is due between 3.4 s and 3.6 s after the tap, and until then the game runs on.
    seconds(3.4);
    EXPECT_FALSE(active(kCanvas + "PausePanel"));
    seconds(0.2);
    EXPECT_TRUE(active(kCanvas + "PausePanel"));
    EXPECT_EQ(engine->timeScale(), 0);
    // An empty line in the table means that nothing may be logged; *c.line is then the terminating
    // zero and the expected count is 0.
    EXPECT_EQ(logged("pauseButton1 activated..."), *c.line ? 1 : 0);
    for (int v = 0; v < 3; ++v) {
      // All three vehicles are checked each time, so freezing one that is not the player's fails
      // as well.
      const bool frozen = v == c.vehicle;
      EXPECT_EQ(find(bodies[v])->getComponent<Rigidbody>()->isKinematic(), frozen) << bodies[v];
      EXPECT_EQ(active(controls[v]), !frozen) << controls[v];
    }
    // The tap has to work at time scale 0, since this button is what starts the clock again.
    tap(kCanvas + "PausePanel/Resume");
    EXPECT_EQ(engine->timeScale(), 1);
    EXPECT_FALSE(active(kCanvas + "PausePanel"));
    EXPECT_EQ(logged("Hide Rect Banner."), 1);
    EXPECT_EQ(logged("pauseButton1 deactivated..."), *c.line ? 1 : 0);
    for (int v = 0; v < 3; ++v) {
      EXPECT_FALSE(find(bodies[v])->getComponent<Rigidbody>()->isKinematic()) << bodies[v];
      EXPECT_TRUE(active(controls[v])) << controls[v];
    }
  }
}

// Resume gives back what the pause took: drive controls a job had put away
// before the pause (a lifter's buttons in their place) stay away.
TEST_F(CareerRun, ResumeShowsOnlyTheControlsThePauseHid) {
  for (const bool shownBefore : {true, false}) {
    SCOPED_TRACE(shownBefore);
    TearDown();
    SetUp();
    load();
    GameConstants::vehicle = 0;
    find("Truck1Controls")->setActive(shownBefore);
    manager->Pause();
    EXPECT_FALSE(active("Truck1Controls"));
    // By now the controls are hidden by the first pause. Were their state recorded afresh here,
    // Resume would leave them away even when they had been shown before.
    manager->Pause();  // a second pause over the first remembers the first's
    manager->Resume();
    EXPECT_EQ(active("Truck1Controls"), shownBefore);
    EXPECT_FALSE(find("Truck1")->getComponent<Rigidbody>()->isKinematic());
  }
}

// Game time stands still under the pause, so timers and end flows started before or during it have
// to wait for Resume.
TEST_F(CareerRun, WhilePausedNoDialogueHidesAndNoEndPanelComesUp) {
  struct Case {
    void (*end)(CareerModeManager&);
    const char* panel;
  } cases[] = {{[](CareerModeManager& m) { m.LevelFailed(); }, "LevelFailedPanel"},
               {[](CareerModeManager& m) { m.LevelCompleted(); }, "LevelCompletePanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TearDown();
    SetUp();
    load();
    // The dialogue has 5 s. One passes before the pause, the 10 s under it do not count, and after
    // Resume two frames and 3.9 s bring it to just over 4.9 s, still shown. Another 0.2 s takes it
    // past 5.
    manager->ShowPickBucketDialogue();
    seconds(1);
    manager->Pause();
    // The level ends while paused; its panel must be held back, not lost, and come up within two
    // frames of Resume.
    c.end(*manager);
    seconds(10);
    EXPECT_FALSE(active(kCanvas + "PickBucketDialogue"));  // under the pause panel, hidden with it
    EXPECT_FALSE(active(kCanvas + c.panel));
    manager->Resume();
    steps(2);
    EXPECT_TRUE(active(kCanvas + "PickBucketDialogue"));  // back, its time not run out
    EXPECT_TRUE(active(kCanvas + c.panel));
    seconds(3.9);
    EXPECT_TRUE(active(kCanvas + "PickBucketDialogue"));
    seconds(0.2);
    EXPECT_FALSE(active(kCanvas + "PickBucketDialogue"));
  }
}

// ---- the ends of a level

TEST_F(CareerRun, EndFlowsFadeAskForAnAdPlayTheirJingleAndShowTheirPanelOnALaterFrame) {
  struct Case {
    void (*end)(CareerModeManager&);
    const char* panel;
    const char* jingle;
    const char* otherPanel;
  } cases[] = {
      {[](CareerModeManager& m) { m.LevelFailed(); }, "LevelFailedPanel", "level_failed", "LevelCompletePanel"},
      {[](CareerModeManager& m) { m.LevelCompleted(); }, "LevelCompletePanel", "level_complete", "LevelFailedPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TearDown();
    SetUp();
    load();
    // Clears what loading logged, so that the ad request and the jingle found below belong to this
    // end flow.
    Log::clear();
    c.end(*manager);
    EXPECT_EQ(logged(kAdRequested), 1);
    EXPECT_TRUE(Log::contains(std::string("audio: play ") + c.jingle));
    // The ad request, the jingle and the fade happen within the call itself, while the panel needs
    // one more frame.
    EXPECT_FALSE(active(kCanvas + c.panel));
    EXPECT_FLOAT_EQ(CameraFade::alpha(), 1);  // dark at once, clearing over 2 s
    steps(1);
    EXPECT_TRUE(active(kCanvas + c.panel));
    EXPECT_FALSE(active(kCanvas + c.otherPanel));
    seconds(2.1);
    EXPECT_FLOAT_EQ(CameraFade::alpha(), 0);
  }
}

// The panel's line is the cause recorded with the crash; a second crash
// before the level takes the first keeps the first cause, and a new level
// starts with none.
TEST_F(CareerRun, TheFailedPanelNamesTheCauseOfTheCrash) {
  struct Case {
    std::vector<FailReason> raised;
    const char* line;
  } cases[] = {{{FailReason::trafficHit}, "You hit a car"},
               {{FailReason::water}, "You drove into the water"},
               {{FailReason::heliCrash}, "The helicopter crashed"},
               {{FailReason::timeUp}, "Time ran out"},
               {{FailReason::water, FailReason::trafficHit}, "You drove into the water"},
               {{}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    // Set before the scene loads, because GameConstants outlives the engine; the check after
    // load() proves that the new level wipes it.
    GameConstants::raiseCrash(FailReason::heliCrash);  // left from an earlier attempt
    load();
    EXPECT_EQ(GameConstants::failReason, FailReason::none);
    // Causes are raised in the order listed, so water followed by trafficHit must still read as
    // water. With none raised the line is empty.
    for (FailReason r : c.raised) GameConstants::raiseCrash(r);
    manager->LevelFailed();
    steps(1);
    ASSERT_TRUE(active(kCanvas + "LevelFailedPanel"));
    EXPECT_EQ(find(kCanvas + "LevelFailedPanel/Reason")->getComponent<Text>()->text, c.line);
  }
}

// ---- leaving the level

TEST_F(CareerRun, PanelButtonsLeaveTheLevel) {
  struct Case {
    const char* button;
    const char* scene;  // the scene that runs afterwards
    bool hidesBanners;
  } cases[] = {
      {"LevelCompletePanel/NextLevel", "LevelSelection", true},
      {"LevelCompletePanel/Restart", "CareerMode", true},
      {"LevelCompletePanel/MainMenu", "MainMenu", true},
      {"LevelFailedPanel/Restart", "CareerMode", true},
      {"LevelFailedPanel/MainMenu", "MainMenu", true},
      {"PausePanel/Restart", "CareerMode", false},
      {"PausePanel/MainMenu", "MainMenu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    SetUp();
    load();
    const std::string button = c.button;
    // Shows the button's panel directly, taking the part of the path before the slash, because
    // tap() refuses a button that is not shown.
    find(kCanvas + button.substr(0, button.find('/')))->setActive(true);
    // A restart ends in a scene of the same name, so the name alone would not prove a reload. The
    // renamed object can only vanish if the scene was really loaded again.
    find("GameMode")->setName("BeforeTheTap");  // gone once the scene is loaded again
    // Set to another mode first, so that "Career" after NextLevel must come from the button.
    GameConstants::gameMode = "Free";
    Log::clear();
    tap(kCanvas + button);
    EXPECT_EQ(sceneName(), c.scene);
    EXPECT_FALSE(find("BeforeTheTap"));
    EXPECT_EQ(logged("Hide Rect Banner."), c.hidesBanners ? 1 : 0);
    EXPECT_EQ(Log::contains("audio: play click"), button != "LevelCompletePanel/NextLevel");
    if (std::string(c.scene) == "LevelSelection") {
      EXPECT_EQ(GameConstants::gameMode, "Career");
      EXPECT_EQ(logged(kAdRequested), 1);
    }
  }
}

TEST_F(CareerRun, RateUsOpensTheGamesStorePageAndStays) {
  load();
  // Brings the panel up through the real end flow, one frame later, and the log is then cleared so
  // that what follows comes from the tap.
  manager->LevelCompleted();
  steps(1);
  Log::clear();
  tap(kCanvas + "LevelCompletePanel/RateUs");
  EXPECT_TRUE(Log::contains("app: open store://details?id=com.dustcart.game"));
  EXPECT_EQ(logged("Hide Smart Banner Ad"), 1);
  EXPECT_EQ(sceneName(), "CareerMode");
}

}  // namespace
}  // namespace dc::test
