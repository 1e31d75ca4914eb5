// The real scene files, played the way the player goes through them: taps
// at the centres of the on-screen buttons and the back key.
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "frontend/frontend_support.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

// The table is in build order, because the loop index serves both as the position in the build
// list and as the scene index given to load(). The size is asserted first so that list[i] and
// names[i] stay in range. A scene added to the build list needs an entry here at the same
// position.
TEST_F(GameRun, EveryBuildEntryLoads) {
  const char* names[] = {"Splash",     "MainMenu", "GameMode",      "LevelSelection", "FreeMode",
                         "CareerMode", "GameOver", "ProvingGround", "Towing",         "CheckpointRun",
                         "CraneSite"};
  const auto& list = engine->loader().buildList();
  ASSERT_EQ(list.size(), std::size(names));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(list[i].name, names[i]);
    // The ASSERT inside load() returns from load() alone, so a failed load does not end this test;
    // the build index check after the first frame then shows which scene is really running.
    load(static_cast<int>(i));
    steps(1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), static_cast<int>(i));
    GameObject* cam = find("Main Camera");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->tag(), "MainCamera");
    EXPECT_TRUE(find("Canvas"));
  }
}

// Every button and trigger binding of the front-end scenes names a method
// its target has, with an argument it takes.
TEST_F(GameRun, EveryBindingReachesAMethod) {
  // Indices 0 to 3 are Splash, MainMenu, GameMode and LevelSelection, in the order the first test
  // pins down.
  for (int index = 0; index <= 3; ++index) {
    load(index);
    int buttons = 0;
    // The callback returns void, which the ASSERT macros need. A failed ASSERT leaves the callback
    // for that button only, and the walk goes on to the next object.
    engine->forEachObject([&](GameObject& g) {
      auto* b = g.getComponent<Button>();
      if (!b) return;
      ++buttons;
      EXPECT_FALSE(b->onClick.empty()) << g.path() << " does nothing";
      for (const UiBinding& bind : b->onClick) {
        GameObject* target = bind.target.get();
        ASSERT_TRUE(target) << g.path();
        // The binding holds its component and method as names, so the lookup goes step by step:
        // name to registered class, class to a component on the target, then method name to an
        // entry of that class. Each step is asserted because the next one dereferences its result.
        const ClassInfo* cls = TypeRegistry::instance().find(bind.component);
        ASSERT_TRUE(cls) << g.path() << ": " << bind.component;
        Component* comp = target->getComponent(*cls);
        ASSERT_TRUE(comp) << g.path() << ": " << target->path() << " has no " << bind.component;
        const MethodInfo* m = cls->findMethod(bind.method);
        ASSERT_TRUE(m) << g.path() << ": " << bind.component << "." << bind.method;
        EXPECT_TRUE(coerceArg(bind.arg.value, m->arg))
            << g.path() << ": " << bind.method << " takes " << argKindName(m->arg);
      }
    });
    // Without this check a scene in which no button was found would pass with nothing examined.
    EXPECT_GT(buttons, 0) << "scene " << index;
  }
}

// With its panel up, every button of the front-end scenes takes a tap at its
// centre: it is laid out on screen and nothing shown with it covers it.
TEST_F(GameRun, EveryButtonCanBeTappedWhenItsPanelIsUp) {
  // With these two keys set, the consent and info panels do not open by themselves and cannot lie
  // over the buttons under test.
  engine->prefs().setInt(keys::TermsShown, 1);
  engine->prefs().setString(keys::InfoShown, "Shown");
  for (int index = 0; index <= 3; ++index) {
    load(index);
    steps(1);
    std::vector<Ref<GameObject>> buttons;
    for (const auto& root : engine->activeScene()->roots())
      root->forEach([&](GameObject& g) {
        if (g.getComponent<Button>()) buttons.emplace_back(&g);
      });
    // The buttons are gathered before any is tried, so panels are not switched on and off during
    // the walk over the tree. Holding a Ref and asserting it shows that the button still exists
    // when its turn comes.
    for (const auto& ref : buttons) {
      GameObject* b = ref.get();
      ASSERT_TRUE(b);
      std::vector<GameObject*> shown;
      // Collects the inactive objects from the button up to its root. For a hidden button in a
      // hidden panel the list is button, panel; the reverse loop below switches on the panel first
      // and the button last.
      for (GameObject* g = b; g; g = g->parent())
        if (!g->activeSelf()) shown.push_back(g);
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->setActive(true);
      // The screen is 1280 by 720, and the whole rectangle has to lie inside it, not just the
      // centre that gets tapped.
      const Rect r = b->getComponent<RectTransform>()->rect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= 1280 && r.yMax() <= 720) << b->path() << " is off screen";
      EXPECT_EQ(engine->ui().pressTarget(r.center()), b) << b->path() << " is covered";
      // Only what was switched on here is switched off again. Objects that were already active
      // stay out of the list, so the next button is tried with the scene's own panels as they
      // were.
      for (GameObject* g : shown) g->setActive(false);
    }
  }
}

// ---- splash and consent -------------------------------------------------------------

TEST_F(GameRun, FirstLaunchAsksForConsentAndOpensTheMenuFiveSecondsAfterTheAnswer) {
  load(0);
  steps(1);
  ASSERT_TRUE(active("Canvas/ConsentPanel"));
  // Eight seconds is longer than the five-second delay, so still being on the splash shows that
  // the delay does not run while the question is open.
  seconds(8);
  EXPECT_EQ(scene(), "Splash");
  EXPECT_FALSE(Log::contains("adnet: initialize"));

  tap("Canvas/ConsentPanel/Yes");
  EXPECT_FALSE(active("Canvas/ConsentPanel"));
  EXPECT_EQ(engine->prefs().getInt(keys::userConsent), 1);
  EXPECT_TRUE(Log::contains("adnet: initialize"));
  // At 60 frames a second this is 294 frames, and the 0.2 seconds below add 12 more. The 300-frame
  // mark falls between the two checks, which pins the delay from both sides.
  seconds(4.9);
  EXPECT_EQ(scene(), "Splash");
  seconds(0.2);
  ASSERT_EQ(scene(), "MainMenu");

  // The manager came along, and the menu put up the top banner.
  ASSERT_TRUE(AdsManager::Instance);
  EXPECT_TRUE(AdsManager::Instance->isBannerShowing);
  EXPECT_TRUE(Log::contains("adnet: show banner"));
  // First start of the menu in this installation: the info panel, once.
  ASSERT_TRUE(active("Canvas/InfoPanel"));
  tap("Canvas/InfoPanel/Close");
  EXPECT_FALSE(active("Canvas/InfoPanel"));
  EXPECT_FALSE(active("Canvas/Cover"));
}

TEST_F(GameRun, ConsentPanelLinksOpenThePolicyPages) {
  load(0);
  steps(1);
  // One object carries both links, 200 units to either side of its centre. tap() can only hit a
  // centre, so the positions are worked out here and passed to tapAt().
  const Vec2 c = centre("Canvas/ConsentPanel/Links");
  tapAt(c - Vec2(200, 0));
  EXPECT_TRUE(Log::contains("app: open https://dustcart.example/privacy"));
  tapAt(c + Vec2(200, 0));
  EXPECT_TRUE(Log::contains("app: open https://dustcart.example/terms"));
  // The first tap has already logged the privacy address. Without clearing, the check after the
  // Privacy button would pass even if that button did nothing.
  Log::clear();
  tap("Canvas/ConsentPanel/Privacy");
  EXPECT_TRUE(Log::contains("app: open https://dustcart.example/privacy"));
  EXPECT_EQ(scene(), "Splash");
}

TEST_F(GameRun, SecondLaunchAfterANoStartsNoAdsAndOpensTheMenuAfterFiveSeconds) {
  engine->prefs().setInt(keys::TermsShown, 1);
  engine->prefs().setInt(keys::userConsent, 0);
  engine->prefs().setString(keys::InfoShown, "Shown");
  load(0);
  steps(1);
  EXPECT_FALSE(active("Canvas/ConsentPanel"));
  // No answer is awaited here, so the delay counts from the start of the scene: 1 + 294 frames
  // stay below 300, and 12 more go past it.
  seconds(4.9);
  EXPECT_EQ(scene(), "Splash");
  seconds(0.2);
  EXPECT_EQ(scene(), "MainMenu");
  seconds(10);
  EXPECT_FALSE(Log::contains("adnet: initialize"));
  EXPECT_FALSE(AdsManager::Instance->isBannerShowing);
  EXPECT_FALSE(active("Canvas/InfoPanel"));
}

TEST_F(GameRun, FirstLaunchNoKeepsTheAdNetworkUntouchedAllRun) {
  load(0);
  steps(1);
  tap("Canvas/ConsentPanel/No");
  // The fallback of -1 tells a stored no, which is 0, from a key that was never written.
  EXPECT_EQ(engine->prefs().getInt(keys::userConsent, -1), 0);
  seconds(5.2);
  ASSERT_EQ(scene(), "MainMenu");
  tap("Canvas/InfoPanel/Close");
  tap("Canvas/PlayButton");
  tap("Canvas/CareerButton");
  ASSERT_EQ(scene(), "LevelSelection");
  seconds(10);  // past the banner the selection asks for
  tap("Canvas/LevelPanel/Back");
  tap("Canvas/FreeButton");
  seconds(10);
  // The log is last cleared in SetUp, so this count covers the run from the splash through both
  // selections.
  EXPECT_EQ(Log::count("adnet:"), 0) << "no initialisation, no loads, no shows";
  EXPECT_FALSE(active("AdsManager/AdCanvas/Adload"));
  EXPECT_FALSE(AdsManager::Instance->isAdNetworkInitialized);
}

// ---- menus ---------------------------------------------------------------------------------

struct MenuRun : GameRun {
  // A launch with consent given earlier, up to the main menu.
  void toMainMenu() {
    // The stored consent of 1 lets the ad network start, which the ad checks in these tests depend
    // on. The 5.2 seconds are 312 frames, just past the 300 of the splash delay.
    engine->prefs().setInt(keys::TermsShown, 1);
    engine->prefs().setInt(keys::userConsent, 1);
    engine->prefs().setString(keys::InfoShown, "Shown");
    load(0);
    seconds(5.2);
    ASSERT_EQ(scene(), "MainMenu");
  }
};

TEST_F(MenuRun, BackKeyOpensTheExitPanelOnce) {
  toMainMenu();
  EXPECT_TRUE(active("Canvas/PrivacyButton"));
  pressBack();
  EXPECT_TRUE(active("Canvas/ExitPanel"));
  EXPECT_FALSE(active("Canvas/PrivacyButton"));
  // A second press must leave the open panel alone. The panel being active cannot show that by
  // itself, so the log line written on opening is counted; its text has to match letter for
  // letter, odd spelling included.
  pressBack();
  EXPECT_TRUE(active("Canvas/ExitPanel"));
  EXPECT_EQ(Log::count("Main Menu Exit Panal Add Showed ..."), 1);

  tap("Canvas/ExitPanel/No");
  EXPECT_FALSE(active("Canvas/ExitPanel"));
  EXPECT_TRUE(active("Canvas/PrivacyButton"));
  tap("Canvas/PrivacyButton");
  EXPECT_TRUE(Log::contains("app: open https://dustcart.example/privacy"));
  pressBack();
  tap("Canvas/ExitPanel/Yes");
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuRun, ModeMenuBackKeyReturnsAtOnceWithoutAnAd) {
  toMainMenu();
  tap("Canvas/PlayButton");
  ASSERT_EQ(scene(), "GameMode");
  EXPECT_FALSE(AdsManager::Instance->isBannerShowing);
  // Drops what was logged on the way here, so that an interstitial found below can only belong to
  // the back key.
  Log::clear();
  pressBack();
  EXPECT_EQ(scene(), "MainMenu");
  // In the mode button test the interstitial is shown within about three seconds, so four seconds
  // is enough for a wrongly started sequence to appear.
  seconds(4);
  EXPECT_FALSE(Log::contains("adnet: show interstitial"));
}

TEST_F(MenuRun, ModeButtonsStartTheAdSequenceWhichGoesOnInTheSelection) {
  struct Case {
    const char* button;
    const char* mode;
    const char* firstPanel;
  } cases[] = {{"Canvas/CareerButton", "Career", "Canvas/LevelPanel"},
               {"Canvas/FreeButton", "Free", "Canvas/VehiclePanel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case gets a new engine and reset globals; otherwise the second would inherit the first
    // one's scene, mode and ad manager. The calls stay balanced with the fixture's own, which run
    // SetUp before the body and TearDown after it.
    TearDown();
    SetUp();
    toMainMenu();
    tap("Canvas/PlayButton");
    ASSERT_EQ(scene(), "GameMode");
    tap(c.button);
    ASSERT_EQ(scene(), "LevelSelection");
    steps(1);
    EXPECT_EQ(GameConstants::gameMode, c.mode);
    EXPECT_TRUE(active(c.firstPanel));
    // The ad panel is up over the new scene, the ad comes and the panel goes.
    EXPECT_TRUE(active("AdsManager/AdCanvas/Adload"));
    seconds(3);
    EXPECT_TRUE(Log::contains("adnet: show interstitial"));
    seconds(3);
    EXPECT_FALSE(active("AdsManager/AdCanvas/Adload"));
  }
}

// ---- selection ------------------------------------------------------------------------------

TEST_F(GameRun, CareerWalkThroughWithTheHelicopterLevel) {
  // Nine completed levels open ten buttons: the nine and the one that follows. Level11 is
  // therefore the first locked one.
  engine->prefs().setInt(keys::CompletedLevels, 9);
  load(3);
  steps(1);
  ASSERT_TRUE(active("Canvas/LevelPanel"));
  for (int i = 1; i <= 12; ++i) {
    auto* b = find("Canvas/LevelPanel/Level" + std::to_string(i))->getComponent<Button>();
    EXPECT_EQ(b->interactable, i <= 10) << "level " << i;
  }
  // tap() requires the button to be the press target, so a locked button still receives the press;
  // it just does not act on it.
  tap("Canvas/LevelPanel/Level11");  // locked: nothing happens
  EXPECT_EQ(GameConstants::loadedLevel, 0);
  tap("Canvas/LevelPanel/Level9");
  // Buttons count from 1 and loadedLevel from 0, so Level9 gives 8. Choosing this level also sets
  // the vehicle to 2, the helicopter.
  EXPECT_EQ(GameConstants::loadedLevel, 8);
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_TRUE(active("Canvas/LevelPanel/Level9/Highlight"));
  EXPECT_FALSE(active("Canvas/LevelPanel/Level1/Highlight"));

  tap("Canvas/LevelPanel/Next");
  ASSERT_TRUE(active("Canvas/VehiclePanel"));
  EXPECT_TRUE(active("Vehicles/Helicopter"));
  EXPECT_FALSE(active("Vehicles/Truck1"));
  // In career mode the level decides the vehicle, so the arrow must leave both vehicle and texture
  // unchanged.
  tap("Canvas/VehiclePanel/NextArrow");
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_EQ(GameConstants::texture, 0);

  tap("Canvas/VehiclePanel/Next");
  ASSERT_TRUE(active("Canvas/ControlPanel"));
  EXPECT_TRUE(active("Canvas/ControlPanel/HeliControls"));
  EXPECT_FALSE(active("Canvas/ControlPanel/TruckControls"));
  tap("Canvas/ControlPanel/HeliControls/Tilt");
  EXPECT_EQ(GameConstants::controls, "Tilt");

  tap("Canvas/ControlPanel/Play");
  ASSERT_TRUE(active("Canvas/LoadingPanel"));
  seconds(1);
  EXPECT_EQ(scene(), "LevelSelection") << "held until the player continues";
  tap("Canvas/LoadingPanel/Continue");
  EXPECT_EQ(scene(), "CareerMode");
}

TEST_F(GameRun, ContinueCannotBeTappedBeforeItShows) {
  load(3);
  steps(1);
  tap("Canvas/LevelPanel/Next");
  tap("Canvas/VehiclePanel/Next");
  // Press Play and, in the same frame as the release, tap where Continue will be.
  const Vec2 play = centre("Canvas/ControlPanel/Play");
  engine->input().queueTouch(0, TouchPhase::Began, play);
  steps(1);
  engine->input().queueTouch(0, TouchPhase::Ended, play);
  // A second finger goes down while Continue is still hidden; centre() can give its position
  // because find() does not require the object to be active. Its release comes after the panel has
  // opened and must not count as a click, since the press did not begin on the button.
  engine->input().queueTouch(1, TouchPhase::Began, centre("Canvas/LoadingPanel/Continue"));
  steps(1);
  ASSERT_TRUE(active("Canvas/LoadingPanel"));
  EXPECT_FALSE(active("Canvas/LoadingPanel/Continue"));
  engine->input().queueTouch(1, TouchPhase::Ended, centre("Canvas/LoadingPanel/Continue"));
  seconds(1);
  EXPECT_EQ(scene(), "LevelSelection");
  // Shows that Continue did appear in the meantime, so the scene was held by the missing tap and
  // not by a missing button.
  EXPECT_TRUE(active("Canvas/LoadingPanel/Continue"));
}

TEST_F(GameRun, FreeModeStartsOnTheVehiclePanelAndItsBackButtonLeaves) {
  // The mode is set before the load because the scene picks its first panel from it when it
  // starts.
  GameConstants::gameMode = "Free";
  load(3);
  steps(1);
  ASSERT_TRUE(active("Canvas/VehiclePanel"));
  EXPECT_FALSE(active("Canvas/LevelPanel"));
  EXPECT_TRUE(active("Vehicles/Showroom/Truck1Paint0"));
  // The showroom is a ring that starts at truck 0 with paint 0. One step back wraps round to the
  // helicopter, and two steps forward go through paint 0 to paint 1, giving vehicle 0 and texture
  // 1.
  tap("Canvas/VehiclePanel/PreviousArrow");
  EXPECT_TRUE(active("Vehicles/Showroom/Helicopter"));
  EXPECT_FALSE(active("Vehicles/Showroom/Truck1Paint0"));
  EXPECT_EQ(GameConstants::vehicle, 2);
  tap("Canvas/VehiclePanel/NextArrow");
  tap("Canvas/VehiclePanel/NextArrow");
  EXPECT_EQ(GameConstants::vehicle, 0);
  EXPECT_EQ(GameConstants::texture, 1);
  EXPECT_TRUE(active("Vehicles/Showroom/Truck1Paint1"));
  tap("Canvas/VehiclePanel/Back");
  EXPECT_EQ(scene(), "GameMode");
}

TEST_F(GameRun, FreeModeShowroomGivesTheVehicleItShowsAfterACareerChoice) {
  engine->prefs().setInt(keys::CompletedLevels, 9);
  load(3);
  steps(1);
  // The career choice leaves vehicle 2 in GameConstants, which outlives the scene change. The
  // showroom opens on the first truck all the same, so it has to write 0 back, or play would start
  // in a helicopter that was not on show.
  tap("Canvas/LevelPanel/Level9");
  ASSERT_EQ(GameConstants::vehicle, 2);
  tap("Canvas/LevelPanel/Back");
  ASSERT_EQ(scene(), "GameMode");
  tap("Canvas/FreeButton");
  steps(1);
  ASSERT_TRUE(active("Canvas/VehiclePanel"));
  EXPECT_TRUE(active("Vehicles/Showroom/Truck1Paint0"));
  EXPECT_FALSE(active("Vehicles/Showroom/Helicopter"));
  EXPECT_EQ(GameConstants::vehicle, 0);
  EXPECT_EQ(GameConstants::texture, 0);
  tap("Canvas/VehiclePanel/Next");
  tap("Canvas/ControlPanel/TruckControls/Steering");
  tap("Canvas/ControlPanel/Play");
  seconds(0.5);
  tap("Canvas/LoadingPanel/Continue");
  EXPECT_EQ(scene(), "FreeMode");
  EXPECT_EQ(GameConstants::vehicle, 0) << "play starts in the truck the showroom showed";
}

// The open range is the stored count plus one, kept between 1 and 10: -1 and 0 give 1, and 11
// gives 10. INT_MAX is the case where adding one before limiting would overflow.
TEST_F(GameRun, ExtremeSavedProgressOpensLevelSelectionAtOnceWithASaneLockState) {
  struct Case {
    long long stored;
    int lastOpen;  // the highest level (1-based) whose button stays interactable
  } cases[] = {{INT_MAX, 10}, {INT_MIN, 1}, {-1, 1}, {0, 1}, {11, 10}, {12, 10}};  // 11 and 12: no level behind them
  // The process id in the name keeps test programs running at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("dc_flow_prefs_" + std::to_string(::getpid()) + ".json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the new engine reads it.
    std::ofstream(file) << R"({"ints": {"TermsShown": 1, "CompletedLevels": )" << c.stored << "}}";
    engine.reset();
    resetGlobals();
    EngineConfig cfg;
    cfg.assetsDir = DUSTCART_ASSETS_DIR;
    cfg.prefsFile = file;
    engine = std::make_unique<Engine>(cfg);
    // Confirms that the value came through the file unchanged, so the lock state below is a result
    // of it and not of a default.
    ASSERT_EQ(engine->prefs().getInt(keys::CompletedLevels), c.stored);
    load(3);
    steps(1);
    ASSERT_TRUE(active("Canvas/LevelPanel"));
    for (int i = 1; i <= 12; ++i) {
      auto* b = find("Canvas/LevelPanel/Level" + std::to_string(i))->getComponent<Button>();
      EXPECT_EQ(b->interactable, i <= c.lastOpen) << "level " << i;
    }
    tap("Canvas/LevelPanel/Level1");
    EXPECT_EQ(GameConstants::loadedLevel, 0);
    EXPECT_TRUE(active("Canvas/LevelPanel/Level1/Highlight"));
  }
  // The engine goes before its preference files do. Some of the three may not exist, and the
  // error_code form of remove() does not throw for them. TearDown resets the pointer again, which
  // does nothing on an empty one.
  engine.reset();
  std::error_code ec;
  for (const char* suffix : {"", ".bak", ".tmp"}) std::filesystem::remove(file.string() + suffix, ec);
}

TEST_F(GameRun, FreeModeLoadsTheFreeDrivingScene) {
  GameConstants::gameMode = "Free";
  load(3);
  steps(1);
  tap("Canvas/VehiclePanel/Next");
  tap("Canvas/ControlPanel/TruckControls/Arrow");
  tap("Canvas/ControlPanel/Play");
  seconds(0.5);
  tap("Canvas/LoadingPanel/Continue");
  EXPECT_EQ(scene(), "FreeMode");
  EXPECT_EQ(GameConstants::controls, "Arrow");
}

TEST_F(GameRun, LevelPanelBackKeyAndButtonReturnToTheModeMenu) {
  load(3);
  steps(1);
  pressBack();
  EXPECT_EQ(scene(), "GameMode");
  load(3);
  steps(1);
  tap("Canvas/LevelPanel/Back");
  EXPECT_EQ(scene(), "GameMode");
}

TEST_F(GameRun, WheelTurnsWithAFingerDraggedAroundIt) {
  GameConstants::gameMode = "Free";
  load(3);
  steps(1);
  const Vec2 c = centre("Canvas/VehiclePanel/Wheel");
  // Gives a point 90 units from the wheel's centre, with the angle measured from the y axis
  // towards x: 0 degrees is c + (0, 90) and 90 degrees is c + (90, 0).
  auto at = [&](float deg) { return c + Vec2(std::sin(glm::radians(deg)), std::cos(glm::radians(deg))) * 90.0f; };
  engine->input().queueTouch(3, TouchPhase::Began, at(-60));
  steps(1);
  // The finger goes from -60 to 60 in eight moves of 15 degrees, one per frame, for a total of
  // 120. That is the expected wheelAngle, while the object's z rotation runs the other way: 360 -
  // 120 = 240.
  for (int d = -45; d <= 60; d += 15) {
    engine->input().queueTouch(3, TouchPhase::Moved, at(static_cast<float>(d)));
    steps(1);
  }
  engine->input().queueTouch(3, TouchPhase::Ended, at(60));
  steps(2);
  auto* wheel = find("Canvas/VehiclePanel/Wheel")->getComponent<VehicleSelectionWheel>();
  EXPECT_NEAR(wheel->wheelAngle, 120, 0.1);
  EXPECT_NEAR(find("Canvas/VehiclePanel/Wheel")->localEulerAngles().z, 240, 0.1);
}

TEST_F(GameRun, CountdownLabelWaitsUnscheduled) {
  load(3);
  // Fifteen seconds is longer than the ten on the counter, so a countdown that had been started by
  // the scene would have changed secondsLeft() by now.
  seconds(15);
  EXPECT_FALSE(active("Canvas/AdCounter"));
  auto* counter = find("CountdownManager")->getComponent<CountdownManager>();
  EXPECT_EQ(counter->secondsLeft(), 10);
  EXPECT_FALSE(counter->isInvoking("ShowCount"));
}

}  // namespace
}  // namespace dc::test
