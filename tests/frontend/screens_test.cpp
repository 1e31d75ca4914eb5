// Splash and consent, main menu, mode menu and the small optional screen
// pieces, on scenes built in code.
#include <fstream>
#include <functional>
#include <sstream>

#include "frontend/external_links.h"
#include "frontend/frontend_support.h"
#include "platform/media/animation.h"
#include "platform/services/application.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

// ---- splash and consent --------------------------------------------------------

struct SplashTest : SceneTest {
  GameObject* terms = nullptr;
  GameObject* privacy = nullptr;
  GameObject* background = nullptr;
  SplashManage* splash = nullptr;

  // The index stands for the scene's place in the build; the tests use 0 for the splash scene and
  // 1 for another one. Both panels start hidden and the background starts shown, so a test can
  // tell which of them the start switched. The fields are set before run(), because the component
  // reads them when it starts.
  void build(int index) {
    sceneIndex(index);
    terms = obj("Terms", nullptr, false);
    privacy = obj("Privacy", nullptr, false);
    background = obj("Background");
    splash = add<SplashManage>(obj("Splash"));
    splash->MainMenuName = "MainMenu";
    splash->TermsPanel = terms;
    splash->PrivacyButton = privacy;
    splash->Background = background;
  }
};

TEST_F(SplashTest, FirstLaunchWaitsForTheAnswerThenLoadsTheMenuFiveSecondsLater) {
  struct Case {
    const char* method;
    int consent;
  } cases[] = {{"OnClickYes", 1}, {"OnClickNo", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // Each case needs its own engine and preferences. The answer of the first case is saved, so
    // without the reset the panel would not come up in the second. The log must start empty too,
    // or the Yes case's ad line would be found in the No case.
    TearDown();
    SetUp();
    adManager();
    build(0);
    run();
    EXPECT_TRUE(terms->activeSelf());
    // Ten seconds is twice the delay used after an answer, so a timer wrongly started at launch
    // would have loaded the menu by now.
    seconds(10);
    EXPECT_EQ(activeIndex(), 0) << "the menu must wait for the answer";
    EXPECT_FALSE(Log::contains("adnet: initialize"));

    // The handler is called by name, as a button in a scene does it, and the 1 confirms that it
    // was found. Renaming the method breaks this call at run time, not when compiling.
    ASSERT_EQ(splash->gameObject().sendMessage(c.method), 1);
    EXPECT_FALSE(terms->activeSelf());
    // The fallback of -1 keeps a saved No, which is 0, apart from no saved answer at all.
    EXPECT_EQ(engine->prefs().getInt(keys::userConsent, -1), c.consent);
    EXPECT_EQ(engine->prefs().getInt(keys::TermsShown), 1);
    EXPECT_EQ(splash->consent(), c.consent == 1);
    // 4.9 seconds and then 0.2 more put the load between 4.9 and 5.1 seconds after the answer,
    // which pins the five-second delay from both sides.
    seconds(4.9);
    EXPECT_EQ(activeIndex(), 0);
    // Ads start on the launch where the panel is answered only after a Yes.
    EXPECT_EQ(Log::contains("adnet: initialize"), c.consent == 1);
    seconds(0.2);
    EXPECT_EQ(activeName(), "MainMenu");
  }
}

// The saved 2 separates two conditions that agree for 0 and 1: consent() reports true for it, yet
// ads do not start. A plain test for non-zero in both places would fail this case.
TEST_F(SplashTest, LaterLaunchesInitialiseAdsOnlyAfterAYes) {
  struct Case {
    int saved;
    bool initialises;
    bool consent;
  } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    TearDown();
    SetUp();
    // A stored TermsShown means the question was answered on an earlier launch. It has to be in
    // place before run(), since the start decides from it whether to show the panel or to begin
    // the five-second wait.
    engine->prefs().setInt(keys::TermsShown, 1);
    engine->prefs().setInt(keys::userConsent, c.saved);
    adManager();
    build(0);
    run();
    EXPECT_FALSE(terms->activeSelf());
    EXPECT_EQ(splash->consent(), c.consent);
    seconds(4.9);
    EXPECT_EQ(activeIndex(), 0);
    seconds(0.2);
    EXPECT_EQ(activeName(), "MainMenu");
    EXPECT_EQ(Log::contains("adnet: initialize"), c.initialises);
  }
}

TEST_F(SplashTest, OutsideTheSplashSceneItOnlyShowsThePrivacyButton) {
  build(1);
  run();
  EXPECT_FALSE(background->activeSelf());
  EXPECT_TRUE(privacy->activeSelf());
  EXPECT_FALSE(terms->activeSelf()) << "no consent panel outside the splash, even on an empty store";
  // The handlers are called directly, as leftover button wiring might do. Six seconds is longer
  // than the splash delay, so a load scheduled by one of them would have shown up as a change of
  // scene name.
  splash->OnClickYes();
  splash->OnClickNo();
  splash->LoadNextScene();
  seconds(6);
  EXPECT_EQ(activeName(), "Test") << "no scene was loaded";
}

TEST_F(SplashTest, MissingConsentPanelStopsTheAnswerBeforeAnyLoad) {
  build(0);
  // The reference is emptied after build() has set it and before the start. The answer is still
  // saved in that state, but the menu load is not scheduled, so the scene is still 0 after six
  // seconds.
  splash->TermsPanel.reset();
  run();
  splash->OnClickYes();
  EXPECT_EQ(engine->prefs().getInt(keys::userConsent), 1);
  seconds(6);
  EXPECT_EQ(activeIndex(), 0);
}

// ---- main menu ------------------------------------------------------------------

struct MainMenuTest : SceneTest {
  GameObject* exitPanel = nullptr;
  GameObject* info = nullptr;
  GameObject* privacy = nullptr;
  MainMenuScript* menu = nullptr;

  // The exit and info panels start hidden and the privacy button shown. The click source sits on
  // the object named Menu, and that name ends the log line the tests look for, so renaming the
  // object changes the expected text.
  void build() {
    sceneIndex(1);
    exitPanel = obj("Exit", nullptr, false);
    info = obj("Info", nullptr, false);
    privacy = obj("Privacy");
    GameObject* g = obj("Menu");
    menu = add<MainMenuScript>(g);
    menu->exitPanel = exitPanel;
    menu->infoPanal = info;
    menu->privacyBTN = privacy;
    menu->buttonClick = clickSource(g);
  }
};

TEST_F(MainMenuTest, StartShowsTheBannerOnlyWhenHiddenAndRunsAtFullSpeed) {
  for (bool showing : {false, true}) {
    SCOPED_TRACE(showing);
    TearDown();
    SetUp();
    // The flag is set before run() because the start reads it to decide whether to ask for a
    // banner. With false a request is logged, with true none is.
    adManager()->isBannerShowing = showing;
    build();
    // A paused game may lead back to this menu, so the start has to put the time scale back to 1
    // by itself.
    engine->setTimeScale(0);
    run();
    EXPECT_EQ(engine->timeScale(), 1);
    // Not initialised here: a show request says so in the manager's log.
    EXPECT_EQ(Log::contains("Show Smart Banner : "), !showing);
    EXPECT_TRUE(Log::contains("Logging Screen: Main_Menu"));
  }
}

TEST_F(MainMenuTest, InfoPanelShowsOncePerInstallation) {
  build();
  run();
  EXPECT_TRUE(info->activeSelf());
  EXPECT_EQ(engine->prefs().getString(keys::InfoShown), "Shown");
  menu->hideInfoPanel();
  EXPECT_FALSE(info->activeSelf());
  EXPECT_TRUE(Log::contains("audio: play click Menu"));

  // The next start in the same installation.
  auto saved = engine->prefs().getString(keys::InfoShown);
  TearDown();
  SetUp();
  // The new fixture begins with empty preferences. Putting the saved value back before the start
  // stands for a second launch on the same device; without it the panel would show again.
  engine->prefs().setString(keys::InfoShown, saved);
  build();
  run();
  EXPECT_FALSE(info->activeSelf());
}

TEST_F(MainMenuTest, MainMenuAdIsNotedOnceAfterGameplay) {
  // The flag is set before the start, which is when it is looked at. The count of 1 after several
  // frames shows that the note is not repeated on each update.
  GameConstants::MainMenuAdd = true;
  build();
  run();
  EXPECT_TRUE(GameConstants::MainMenuAddShowdOnce);
  EXPECT_EQ(Log::count("Main Menu Add Showed Once..."), 1);
}

TEST_F(MainMenuTest, BackKeyOpensTheExitPanelAndASecondPressDoesNothing) {
  build();
  run();
  pressBack();
  steps(1);
  EXPECT_TRUE(exitPanel->activeSelf());
  EXPECT_FALSE(privacy->activeSelf());
  pressBack();
  steps(1);
  EXPECT_TRUE(exitPanel->activeSelf());
  // The count is taken before the panel is closed and opened again below, so it covers the first
  // two presses alone: the second one, with the panel already up, must not add a line.
  EXPECT_EQ(Log::count("Main Menu Exit Panal Add Showed ..."), 1);

  menu->hideExitPanel();
  EXPECT_FALSE(exitPanel->activeSelf());
  // The privacy button is hidden while the exit panel is up and comes back with its closing. A
  // later press then opens the panel again, so closing also has to clear whatever made the second
  // press do nothing.
  EXPECT_TRUE(privacy->activeSelf());
  pressBack();
  steps(1);
  EXPECT_TRUE(exitPanel->activeSelf());
  EXPECT_EQ(activeIndex(), 1);
}

TEST_F(MainMenuTest, PlayHidesAShownBannerAndLoadsTheModeMenu) {
  AdsManager* ads = adManager();
  build();
  run();
  // Set after the start, so that the start finds no banner and Play finds one. The log is cleared
  // next to drop the banner request that the start made.
  ads->isBannerShowing = true;
  Log::clear();
  menu->hookLoadGameMode();
  EXPECT_FALSE(ads->isBannerShowing);
  EXPECT_TRUE(Log::contains("Hide Smart Banner Ad"));
  EXPECT_TRUE(Log::contains("audio: play click Menu"));
  // A scene load takes effect with the next frame, not inside the call, so one step is needed
  // before the active scene is asked for.
  steps(1);
  EXPECT_EQ(activeName(), "GameMode");
}

TEST_F(MainMenuTest, ExitQuitsTheApplication) {
  build();
  run();
  menu->exitGame();
  EXPECT_TRUE(engine->quitRequested());
}

// Two of the screens have a hookLoadMoreApps, and they lead to different pages: the main menu's to
// the developer page, the second play button's to the other game's store page. The table keeps the
// two from being swapped. No click sound is set on the menus here, so the hooks must also work
// without one.
TEST_F(SceneTest, LinkButtonsOpenTheirLinks) {
  GameObject* g = obj("Links");
  add<SplashManage>(g);
  add<MainMenuScript>(g);
  auto* second = add<LoadGameMode>(obj("Second"));
  run();
  struct Case {
    std::function<void()> press;
    const char* url;
  } cases[] = {
      {[&] { g->getComponent<SplashManage>()->privacyPolicyBtn(); }, links::kPrivacyPolicy},
      {[&] { g->getComponent<MainMenuScript>()->hookLoadMoreApps(); }, links::kDeveloperPage},
      {[&] { g->getComponent<MainMenuScript>()->hookLoadRateUs(); }, links::kThisGameStorePage},
      {[&] { second->hookLoadMoreApps(); }, links::kOtherGameStorePage},
  };
  // In the window each also goes to the desktop's opener, once.
  std::vector<std::string> opened;
  // While this object lives, links go to the lambda and no browser opens during the test. It is
  // declared after the vector it writes to, so it is destroyed first.
  const Application::LinkOpenerScope opener([&](const std::string& url) { opened.push_back(url); });
  for (const auto& c : cases) {
    Log::clear();
    opened.clear();
    c.press();
    EXPECT_TRUE(Log::contains(std::string("app: open ") + c.url)) << c.url;
    // Comparing the whole vector checks the address and the number of calls together: a link
    // opened twice fails just as a wrong one does.
    EXPECT_EQ(opened, std::vector<std::string>{c.url});
  }
}

TEST_F(SceneTest, SecondPlayButtonLoadsTheModeMenuByIndex) {
  GameObject* g = obj("Second");
  auto* l = add<LoadGameMode>(g);
  l->buttonClick = clickSource(g);
  run();
  l->hookLoadGameMode();
  EXPECT_TRUE(Log::contains("audio: play click Second"));
  steps(1);
  EXPECT_EQ(activeIndex(), 2);
}

// ---- mode menu ---------------------------------------------------------------------

struct ModeMenuTest : SceneTest {
  GameModeScript* mode = nullptr;
  void build() {
    sceneIndex(2);
    GameObject* g = obj("Mode");
    mode = add<GameModeScript>(g);
    mode->buttonClick = clickSource(g);
  }
};

TEST_F(ModeMenuTest, BackKeyReturnsToTheMainMenuAtOnceWithoutAnAd) {
  // The manager is added so that an ad call would leave its "not initialzied" line. Without a
  // manager, the missing line below would prove nothing.
  adManager();
  build();
  engine->setTimeScale(0);
  run();
  EXPECT_EQ(engine->timeScale(), 1);
  Log::clear();
  pressBack();
  steps(1);
  EXPECT_EQ(activeIndex(), 1);
  EXPECT_TRUE(Log::contains("audio: play click Mode"));
  EXPECT_FALSE(Log::contains("not initialzied"));  // no ad call of any kind
}

TEST_F(ModeMenuTest, ModeButtonsRequestAnAdAndOpenTheSelection) {
  struct Case {
    const char* method;
    int currentMode;
    const char* gameMode;
  } cases[] = {
      {"hookLoadCareerMode", 1, "Career"}, {"hookLoadCareerMode2", 2, "Career"}, {"hookLoadFreeMode", 0, "Free"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    TearDown();
    SetUp();
    // A value that no button writes, so every case has to set the mode itself. Starting from
    // Career, which is the default, the first two cases would pass even if their handlers never
    // touched it.
    GameConstants::gameMode = "Other";
    adManager();
    build();
    run();
    Log::clear();
    ASSERT_EQ(mode->gameObject().sendMessage(c.method), 1);
    EXPECT_EQ(GameConstants::gameMode, c.gameMode);
    // Both career buttons give the mode Career, so only this number, 1 or 2, tells them apart for
    // later scenes. It is a static member and outlives the component.
    EXPECT_EQ(GameModeScript::CurrentMode, c.currentMode);
    EXPECT_TRUE(Log::contains("not initialzied.")) << "the interstitial was not asked for";
    EXPECT_TRUE(Log::contains("audio: play click Mode"));
    steps(1);
    EXPECT_EQ(activeName(), "LevelSelection");
  }
}

TEST_F(ModeMenuTest, MainMenuButtonLoadsByName) {
  build();
  run();
  mode->hookLoadMainMenu();
  steps(1);
  EXPECT_EQ(activeName(), "MainMenu");
}

TEST_F(ModeMenuTest, ProvingGroundButtonClicksAndOpensTheTrackWithoutAnAdOrAModeChange) {
  adManager();
  build();
  run();
  Log::clear();
  ASSERT_EQ(mode->gameObject().sendMessage("hookProvingGround"), 1);
  EXPECT_TRUE(Log::contains("audio: play click Mode"));
  EXPECT_FALSE(Log::contains("not initialzied")) << "no ad call of any kind";
  EXPECT_EQ(GameConstants::gameMode, "Career");
  steps(1);
  EXPECT_EQ(activeName(), "ProvingGround");
  EXPECT_EQ(activeIndex(), ids::build::ProvingGround);
}

TEST_F(ModeMenuTest, WithoutAnAdManagerTheModeStillOpens) {
  // adManager() is left out on purpose: the handler asks for an ad before it loads, and must go on
  // when there is no manager to ask.
  build();
  run();
  mode->hookLoadFreeMode();
  steps(1);
  EXPECT_EQ(activeName(), "LevelSelection");
  EXPECT_EQ(GameConstants::gameMode, "Free");
}

// ---- exit dialog, rate-us panel, links in a label -------------------------------------

TEST_F(SceneTest, ExitDialogShowsAndHidesThroughItsClips) {
  GameObject* g = obj("Dialog");
  auto* anim = add<Animation>(g);
  // Each clip lasts half a second and the waits below 0.6, so the clip has ended and its event has
  // reached the dialog before isShown() is asked. The shown state changes through that event, not
  // in Show() or hide() themselves.
  anim->addClip("ShowExit", 0.5f);
  anim->addClip("HideExit", 0.5f);
  // As a scene sets it up: each clip reports its end to the dialog.
  anim->events = {{"ShowExit", "DialougeShown"}, {"HideExit", "DialougeHidden"}};
  auto* d = add<ExitDialouge>(g);
  d->showClipName = "ShowExit";
  d->hideClipName = "HideExit";
  run();

  d->hide();
  EXPECT_FALSE(anim->isPlaying()) << "hide before the dialog was shown";
  d->Show();
  EXPECT_TRUE(anim->isPlaying("ShowExit"));
  seconds(0.6);
  EXPECT_TRUE(d->isShown());
  d->Show();
  EXPECT_FALSE(anim->isPlaying()) << "Show while shown";
  d->hide();
  EXPECT_TRUE(anim->isPlaying("HideExit"));
  seconds(0.6);
  EXPECT_FALSE(d->isShown());

  d->showClipName.clear();
  d->Show();
  EXPECT_FALSE(anim->isPlaying()) << "no show clip set";

  d->dontExitpressed(nullptr);
  EXPECT_FALSE(g->activeSelf());
  // The dialog's object was switched off by the line before, and the quit request must still go
  // through when the handler is called directly.
  d->exitpressed(nullptr);
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SceneTest, RateUsStoresTheAnswerAndMovesOnToTheGameOverPanel) {
  // The process number in the name keeps test processes that run at the same time from sharing one
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("dc_rateus_" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(file);
  cfg.prefsFile = file;
  // The preferences file is given to the engine only when it is built, so the engine is made again
  // after the path is set, and the pending scene for the objects below with it.
  engine.reset();
  engine = std::make_unique<Engine>(cfg);
  pending = std::make_unique<Scene>("Test", 6);

  GameObject* over = obj("GameOver", nullptr, false);
  GameObject* dialog = obj("RateUs");
  auto* r = add<RateUsScript>(dialog);
  r->gameover = over;
  r->RateUsDialogue = dialog;
  run();

  r->notNowAction();
  EXPECT_TRUE(over->activeSelf());
  EXPECT_FALSE(dialog->activeSelf());
  // Not now stores nothing, so the panel may be offered again on a later screen. The other answer
  // leaves its mark on disk.
  EXPECT_FALSE(engine->prefs().hasKey(keys::rateUsDialog));

  over->setActive(false);
  dialog->setActive(true);
  r->rateUsAction();
  EXPECT_TRUE(over->activeSelf());
  EXPECT_FALSE(dialog->activeSelf());
  // Saved at once, not at the end of the frame.
  std::stringstream onDisk;
  onDisk << std::ifstream(file).rdbuf();
  EXPECT_NE(onDisk.str().find("\"rated\""), std::string::npos);
  // The engine is released before the files are deleted, so it can no longer use or write them.
  engine.reset();
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + ".bak");
}

struct HrefTest : SceneTest {
  LinkText* label = nullptr;
  HrefManager* href = nullptr;
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* g = obj("Label");
    label = add<LinkText>(g);
    // The label holds Site as well as site, and the list below holds site twice. Together they
    // test the two rules of the lookup: case counts, and the first of equal names wins.
    label->text = R"(See <link="site">our site</link>, <link="store">the store</link> or <link="Site">this</link>.)";
    href = add<HrefManager>(g);
    href->hyperLinkDetails = {{"site", "https://dustcart.example/a"},
                              {"store", "store://details?id=com.dustcart.game"},
                              {"site", "https://dustcart.example/second"}};
    run();
  }
};

TEST_F(HrefTest, ClickedLinkOpensTheFirstExactMatch) {
  label->clickLink("site");
  EXPECT_TRUE(Log::contains("Click on the site"));
  EXPECT_TRUE(Log::contains("app: open https://dustcart.example/a"));
  EXPECT_FALSE(Log::contains("second"));
  Log::clear();
  label->clickLink("Site");  // names match exactly: no entry for this one
  EXPECT_TRUE(Log::contains("Click on the Site"));
  EXPECT_FALSE(Log::contains("app: open"));
}

TEST_F(HrefTest, NoCallsOnceDisabledOrDestroyed) {
  href->setEnabled(false);
  label->clickLink("store");
  EXPECT_FALSE(Log::contains("Click on the"));
  // Disabling takes the listener off the label, so nothing is called. This matters for the second
  // half of the test, where the count of 1 can then come only from the new component.
  EXPECT_EQ(label->onLinkClick.size(), 0u);

  // Nor is a destroyed one.
  auto* other = add<HrefManager>(&label->gameObject());
  steps(1);
  ASSERT_EQ(label->onLinkClick.size(), 1u);
  engine->destroy(other);
  steps(1);
  label->clickLink("store");
  EXPECT_FALSE(Log::contains("Click on the"));
}

}  // namespace
}  // namespace dc::test
