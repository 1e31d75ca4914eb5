// The game-over scene file, played as the player meets it: its result panel,
// the rate-us panel's cadence over loads with the preferences on disk, its
// buttons and the back key.
#include "frontend/game_over_screen.h"

#include <filesystem>
#include <optional>

#include "frontend/frontend_support.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/game_manager.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

class GameOverRun : public GameRun {
 protected:
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dc_game_over_prefs_" + std::to_string(::getpid()) + ".json");

  void SetUp() override {
    removeFiles();
    GameRun::SetUp();
    relaunch();
  }
  void TearDown() override {
    GameRun::TearDown();
    removeFiles();
  }
  void removeFiles() {
    std::error_code ec;
    for (const char* suffix : {"", ".bak", ".tmp"}) std::filesystem::remove(file.string() + suffix, ec);
  }

  // A new run of the application over the same preferences file.
  void relaunch() {
    engine.reset();
    resetGlobals();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.prefsFile = file;
    engine = std::make_unique<Engine>(c);
  }
  // The run's end, as a job or the level timer leaves it.
  void openGameOver() {
    auto err = engine->loadSceneNow(ids::scene::GameOver);
    ASSERT_FALSE(err) << err->what();
    steps(1);
  }
  bool rateUsUp() const { return active("Canvas/RateUsPanel"); }
  bool resultUp() const { return active("Canvas/Result"); }
};

TEST_F(GameOverRun, ShowsThePanelOfTheSavedResultAtNormalSpeed) {
  struct Case {
    std::optional<const char*> levelState;
    bool completed;
  } cases[] = {{"completed", true}, {"falied", false}, {std::nullopt, false}, {"Completed", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelState.value_or("(absent)"));
    removeFiles();
    relaunch();
    if (c.levelState) engine->prefs().setString(keys::levelState, *c.levelState);
    engine->setTimeScale(0);  // a paused run ended
    openGameOver();
    EXPECT_EQ(engine->timeScale(), 1);
    EXPECT_EQ(Log::count("Logging Screen: Game_Over"), 1);
    ASSERT_TRUE(resultUp());
    EXPECT_FALSE(rateUsUp()) << "the first screen shows the result directly";
    EXPECT_EQ(active("Canvas/Result/CompletedPanel"), c.completed);
    EXPECT_EQ(active("Canvas/Result/FailedPanel"), !c.completed);
  }
}

// A lost run names its recorded cause; with none recorded the panel keeps
// its own message, and a completed run shows no cause.
TEST_F(GameOverRun, TheFailedPanelNamesTheRecordedCause) {
  struct Case {
    const char* levelState;
    FailReason reason;
    const char* message;
  } cases[] = {{"falied", FailReason::timeUp, "Time ran out"},
               {"falied", FailReason::none, "The job is not done yet. Try again!"},
               {"completed", FailReason::timeUp, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelState + std::string(" ") + (c.message ? c.message : "(completed)"));
    removeFiles();
    relaunch();
    engine->prefs().setString(keys::levelState, c.levelState);
    GameConstants::failReason = c.reason;
    openGameOver();
    const std::string message = "Canvas/Result/FailedPanel/Message";
    ASSERT_EQ(active(message), c.message != nullptr);
    if (c.message) EXPECT_EQ(find(message)->getComponent<Text>()->text, c.message);
  }
}

// The scene's manager counts each load, on disk, across runs of the
// application; every third screen offers the rate-us panel until the player
// rates.
TEST_F(GameOverRun, RateUsComesEveryThirdScreenUntilThePlayerRates) {
  auto expectLoad = [&](int n, bool offered) {
    SCOPED_TRACE("load " + std::to_string(n));
    Log::clear();
    openGameOver();
    EXPECT_EQ(Log::count("GameManager StartCalled From Scene: GameOver"), 1);
    EXPECT_EQ(engine->prefs().getInt(keys::gamecountkey), n);
    EXPECT_EQ(rateUsUp(), offered);
    EXPECT_EQ(resultUp(), !offered);
  };
  expectLoad(1, false);
  expectLoad(2, false);
  expectLoad(3, true);
  tap("Canvas/RateUsPanel/NotNow");
  EXPECT_TRUE(resultUp());
  EXPECT_FALSE(rateUsUp());
  relaunch();  // the count is on disk
  expectLoad(4, false);
  expectLoad(5, false);
  expectLoad(6, true);
  tap("Canvas/RateUsPanel/ILikeIt");
  EXPECT_TRUE(resultUp());
  relaunch();
  for (int n = 7; n <= 12; ++n) expectLoad(n, false);
}

TEST_F(GameOverRun, RateUsPanelButtonsGoOnToTheResult) {
  struct Case {
    const char* button;
    bool rates;
  } cases[] = {{"NotNow", false}, {"Feedback", false}, {"ILikeIt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    removeFiles();
    relaunch();
    engine->prefs().setInt(keys::gamecountkey, 2);
    engine->prefs().setString(keys::levelState, "completed");
    openGameOver();
    ASSERT_TRUE(rateUsUp());
    Log::clear();
    tap(std::string("Canvas/RateUsPanel/") + c.button);
    EXPECT_EQ(Log::count("audio: play click GameOver"), 1);
    EXPECT_FALSE(rateUsUp());
    ASSERT_TRUE(resultUp());
    EXPECT_TRUE(active("Canvas/Result/CompletedPanel"));
    EXPECT_FALSE(active("Canvas/Result/FailedPanel"));
    EXPECT_EQ(Log::contains("app: open store://details?id=com.dustcart.game"), c.rates);
    // Rating is saved at once, for the next run.
    relaunch();
    EXPECT_EQ(engine->prefs().getString(keys::rateUsDialog) == "rated", c.rates);
    EXPECT_EQ(engine->prefs().getString(keys::Rateuskey) == "true", c.rates);
  }
}

TEST_F(GameOverRun, EitherRatedKeyKeepsTheRateUsPanelAway) {
  struct Case {
    const char* key;
    const char* value;
    bool offered;
  } cases[] = {{keys::rateUsDialog, "rated", false},
               {keys::Rateuskey, "true", false},
               {keys::rateUsDialog, "Rated", true},
               {keys::Rateuskey, "TRUE", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    removeFiles();
    relaunch();
    engine->prefs().setInt(keys::gamecountkey, 5);
    engine->prefs().setString(c.key, c.value);
    openGameOver();
    EXPECT_EQ(rateUsUp(), c.offered);
  }
}

TEST_F(GameOverRun, EachResultButtonPlaysTheClickAndGoesToItsPlace) {
  struct Case {
    const char* button;
    const char* scene;  // after the tap
    const char* opened;
  } cases[] = {
      {"Canvas/Result/PlayAgainButton", "GameMode", nullptr},
      {"Canvas/Result/MainMenuButton", "MainMenu", nullptr},
      {"Canvas/Result/MoreGamesButton", "GameOver", "app: open store://details?id=com.dustcart.streetsweeper"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    removeFiles();
    relaunch();
    openGameOver();
    Log::clear();
    tap(c.button);
    EXPECT_EQ(Log::count("audio: play click GameOver"), 1);
    EXPECT_EQ(scene(), c.scene);
    if (c.opened) {
      EXPECT_TRUE(Log::contains(c.opened));
    }
    EXPECT_EQ(Log::count("app: open"), c.opened ? 1 : 0);
  }
  EXPECT_EQ(engine->activeScene()->buildIndex(), ids::build::GameOver);
}

TEST_F(GameOverRun, BackKeyOpensTheExitDialogWhichAnswersIt) {
  openGameOver();
  const Vec2 playAgain = centre("Canvas/Result/PlayAgainButton");
  pressBack();
  ASSERT_TRUE(active("Canvas/ExitDialog"));
  EXPECT_NE(engine->ui().pressTarget(playAgain), find("Canvas/Result/PlayAgainButton"))
      << "the dialog covers the screen";
  auto* dialog = find("Canvas/ExitDialog")->getComponent<ExitDialouge>();
  seconds(0.4);
  EXPECT_TRUE(dialog->isShown());

  // Back again, or No, slides it away and takes it off the screen.
  pressBack();
  seconds(0.4);
  EXPECT_FALSE(active("Canvas/ExitDialog"));
  EXPECT_FALSE(dialog->isShown());
  pressBack();
  seconds(0.4);
  ASSERT_TRUE(active("Canvas/ExitDialog"));
  tap("Canvas/ExitDialog/No");
  seconds(0.4);
  EXPECT_FALSE(active("Canvas/ExitDialog"));
  EXPECT_FALSE(engine->quitRequested());
  tap("Canvas/Result/PlayAgainButton");  // reachable again
  EXPECT_EQ(scene(), "GameMode");

  openGameOver();
  pressBack();
  seconds(0.4);
  tap("Canvas/ExitDialog/Yes");
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(scene(), "GameOver");
}

// The panels wait for every start of the scene, so the manager's count is in
// whatever order the scene lists the two.
TEST_F(SceneTest, GameOverScreenReadsTheCountOfAManagerListedAfterIt) {
  engine->prefs().setInt(keys::gamecountkey, 2);
  GameObject* result = obj("Result", nullptr, false);
  GameObject* rateUs = obj("RateUs", nullptr, false);
  auto* screen = add<GameOverScreen>(obj("GameOver"));
  auto* manager = add<GameManager>(obj("GameManager"));
  screen->result = result;
  screen->rateUsPanel = rateUs;
  screen->gameManager = manager;
  run();
  EXPECT_EQ(manager->GameCounter(), 3);
  EXPECT_TRUE(screen->rateUsOffered());
  EXPECT_TRUE(rateUs->activeSelf());
  EXPECT_FALSE(result->activeSelf());
}

}  // namespace
}  // namespace dc::test
