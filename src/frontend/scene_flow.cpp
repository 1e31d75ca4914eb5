/*
 * Leads the player from the splash scene through the main menu and the mode menu to level
 * selection. The splash part asks for consent when no answer is stored and then opens the main
 * menu after a delay; the mode menu records the chosen mode in GameConstants before it loads the
 * next scene. Prefs carries what must last between launches, GameConstants what the following
 * scene reads. Ad calls are made only when ads() returns a manager.
 */
#include "frontend/scene_flow.h"

#include "frontend/frontend_util.h"
#include "frontend/links.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
#include "state/game_state.h"
#include "state/saved_keys.h"

namespace dc {

using frontend::ads;
using frontend::playClick;
using frontend::setActive;

namespace {
// Seconds from a known consent answer to the main menu, used both on later launches and right
// after the panel is answered.
constexpr double kSplashDelay = 5.0;
constexpr const char* kBackKey = "Escape";
}  // namespace

// ---- SplashManage -------------------------------------------------------------

bool SplashManage::inSplashScene() const { return SceneManager::activeBuildIndex() == 0; }

void SplashManage::start() {
  if (!inSplashScene()) {
    // Outside the splash scene this component only offers the privacy button.
    if (!setActive(Background, false)) return;
    // A scene without a Background reference has already returned, so its privacy button keeps the
    // state the scene gave it.
    setActive(PrivacyButton, true);
    return;
  }
  // A missing key reads as 0, the same as a panel not yet answered. No load is scheduled on this
  // path; answer does that later.
  if (Prefs::getInt(keys::TermsShown, 0) == 0) {
    // First launch: wait for the player's answer.
    setActive(TermsPanel, true);
    return;
  }
  const int saved = Prefs::getInt(keys::userConsent, 0);
  userConsent = saved != 0;
  // A stored 1 is the Yes answer and starts ads at once. After a No the stored value is 0, and
  // this step is passed over.
  if (saved == 1)
    if (AdsManager* a = ads()) a->InitializeAds();
  // The method is given by name, so the string has to stay the same as the one registered below.
  invoke("LoadNextScene", kSplashDelay);
}

// Shared by both consent buttons. It stores the answer, starts ads, closes the panel and, in the
// splash scene, schedules the main menu.
void SplashManage::answer(bool agreed) {
  // The answer is written before TermsShown, so the mark that skips the panel is never set ahead
  // of the value that start will then read.
  Prefs::setInt(keys::userConsent, agreed ? 1 : 0);
  Prefs::setInt(keys::TermsShown, 1);
  userConsent = agreed;
  // On the launch where the panel is answered, ads start whatever the answer.
  if (AdsManager* a = ads()) a->InitializeAds();
  if (!setActive(TermsPanel, false)) return;
  if (inSplashScene()) invoke("LoadNextScene", kSplashDelay);
}

void SplashManage::OnClickYes() { answer(true); }
void SplashManage::OnClickNo() { answer(false); }

void SplashManage::LoadNextScene() {
  // Tested again when the call arrives: outside the splash scene a late or stray call must not
  // pull the player back to the main menu.
  if (!inSplashScene()) return;
  SceneManager::loadScene(MainMenuName);
}

void SplashManage::privacyPolicyBtn() { Application::openURL(links::kPrivacyPolicy); }

DC_REGISTER(SplashManage, c) {
  c.field("MainMenuName", &SplashManage::MainMenuName)
      .field("TermsPanel", &SplashManage::TermsPanel)
      .field("PrivacyButton", &SplashManage::PrivacyButton)
      .field("Background", &SplashManage::Background)
      .method("OnClickYes", &SplashManage::OnClickYes)
      .method("OnClickNo", &SplashManage::OnClickNo)
      .method("LoadNextScene", &SplashManage::LoadNextScene)
      .method("privacyPolicyBtn", &SplashManage::privacyPolicyBtn);
}

// ---- MainMenuScript -------------------------------------------------------------

void MainMenuScript::start() {
  // The flag test keeps a second banner request from being made when one is already up on
  // returning to this menu.
  if (AdsManager* a = ads(); a && !a->isBannerShowing) a->ShowSmartBanner();
  Time::setTimeScale(1);
  if (!Prefs::hasKey(keys::InfoShown)) {
    // Once per installation.
    Prefs::setString(keys::InfoShown, "Shown");
    setActive(infoPanal, true);
  }
  // Both conditions must hold: MainMenuAdd has to be on and the mark still unset. The block writes
  // a log line and sets the mark, and it shows no ad itself.
  if (GameConstants::MainMenuAdd && !GameConstants::MainMenuAddShowdOnce) {
    Log::write("Main Menu Add Showed Once...");
    GameConstants::MainMenuAddShowdOnce = true;
  }
  Log::write("Logging Screen: Main_Menu");
}

void MainMenuScript::update() {
  if (!Input::getKeyDown(kBackKey)) return;
  GameObject* panel = exitPanel.get();
  if (!panel || panel->activeSelf()) return;
  Log::write("Main Menu Exit Panal Add Showed ...");
  panel->setActive(true);
  // Hidden while the exit panel is open; hideExitPanel turns it on again.
  setActive(privacyBTN, false);
}

void MainMenuScript::hideInfoPanel() {
  playClick(buttonClick);
  setActive(infoPanal, false);
}

void MainMenuScript::hideExitPanel() {
  playClick(buttonClick);
  // The result tells whether there is an exit panel at all. Without one the privacy button was
  // never hidden by update and is left alone.
  if (!setActive(exitPanel, false)) return;
  setActive(privacyBTN, true);
}

void MainMenuScript::exitGame() {
  playClick(buttonClick);
  Application::quit();
}

void MainMenuScript::hookLoadGameMode() {
  playClick(buttonClick);
  if (AdsManager* a = ads(); a && a->isBannerShowing) a->HideSmartBanner();
  SceneManager::loadScene("GameMode");
}

void MainMenuScript::hookLoadMoreApps() {
  playClick(buttonClick);
  Application::openURL(links::kDeveloperPage);
}

void MainMenuScript::hookLoadRateUs() {
  playClick(buttonClick);
  Application::openURL(links::kThisGameStorePage);
}

DC_REGISTER(MainMenuScript, c) {
  c.field("exitPanel", &MainMenuScript::exitPanel)
      .field("infoPanal", &MainMenuScript::infoPanal)
      .field("privacyBTN", &MainMenuScript::privacyBTN)
      .field("buttonClick", &MainMenuScript::buttonClick)
      .method("hideInfoPanel", &MainMenuScript::hideInfoPanel)
      .method("hideExitPanel", &MainMenuScript::hideExitPanel)
      .method("exitGame", &MainMenuScript::exitGame)
      .method("hookLoadGameMode", &MainMenuScript::hookLoadGameMode)
      .method("hookLoadMoreApps", &MainMenuScript::hookLoadMoreApps)
      .method("hookLoadRateUs", &MainMenuScript::hookLoadRateUs);
}

// ---- LoadGameMode -------------------------------------------------------------

void LoadGameMode::hookLoadGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(2);
}

void LoadGameMode::hookLoadMoreApps() {
  playClick(buttonClick);
  Application::openURL(links::kOtherGameStorePage);
}

DC_REGISTER(LoadGameMode, c) {
  c.field("buttonClick", &LoadGameMode::buttonClick)
      .method("hookLoadGameMode", &LoadGameMode::hookLoadGameMode)
      .method("hookLoadMoreApps", &LoadGameMode::hookLoadMoreApps);
}

// ---- GameModeScript -------------------------------------------------------------

int GameModeScript::CurrentMode = 0;

void GameModeScript::start() { Time::setTimeScale(1); }

void GameModeScript::update() {
  if (!Input::getKeyDown(kBackKey)) return;
  playClick(buttonClick);
  // Build index 1 is the same main menu that hookLoadMainMenu opens by name.
  SceneManager::loadScene(1);
}

// Both career buttons end here and load the same scene with the same gameMode; they differ only in
// the number put in CurrentMode.
void GameModeScript::enterCareer(int mode) {
  // The ad sequence runs on the ad manager, so it goes on in the next scene.
  if (AdsManager* a = ads()) a->ShowInterstatialCoroutine();
  CurrentMode = mode;
  playClick(buttonClick);
  // Must be set before the load, because ChangeSelectionPanals::start picks its first panel from
  // this string. It compares with "Career" and "Free" exactly, so the spelling has to match.
  GameConstants::gameMode = "Career";
  SceneManager::loadScene("LevelSelection");
}

void GameModeScript::hookLoadCareerMode() { enterCareer(1); }
void GameModeScript::hookLoadCareerMode2() { enterCareer(2); }

// Leaves CurrentMode as it was, so after a career visit it still holds 1 or 2. The gameMode string
// is what tells free mode apart.
void GameModeScript::hookLoadFreeMode() {
  playClick(buttonClick);
  if (AdsManager* a = ads()) a->ShowInterstatialCoroutine();
  GameConstants::gameMode = "Free";
  SceneManager::loadScene("LevelSelection");
}

void GameModeScript::hookLoadMainMenu() {
  playClick(buttonClick);
  SceneManager::loadScene("MainMenu");
}

DC_REGISTER(GameModeScript, c) {
  c.field("buttonClick", &GameModeScript::buttonClick)
      .staticField("CurrentMode", &GameModeScript::CurrentMode)
      .method("hookLoadCareerMode", &GameModeScript::hookLoadCareerMode)
      .method("hookLoadCareerMode2", &GameModeScript::hookLoadCareerMode2)
      .method("hookLoadFreeMode", &GameModeScript::hookLoadFreeMode)
      .method("hookLoadMainMenu", &GameModeScript::hookLoadMainMenu);
}

}  // namespace dc
