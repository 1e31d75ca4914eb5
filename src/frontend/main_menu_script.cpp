/*
 * Runs the main menu: start prepares the screen, update watches the back key, and the buttons
 * reach the other methods by the names registered at the bottom. The back key and hideExitPanel
 * are a pair that swap the exit panel and the privacy button. A missing ad manager, sound or panel
 * is skipped, so the menu also works in a partial scene.
 */
#include "frontend/main_menu_script.h"

#include "frontend/external_links.h"
#include "frontend/live_ads.h"
#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::ads;
using frontend::playClick;
using frontend::setActive;

void MainMenuScript::start() {
  if (AdsManager* a = ads(); a && !a->isBannerShowing) a->ShowSmartBanner();
  // Time scale is a global setting, so normal speed is restored whatever value the previous screen
  // left.
  Time::setTimeScale(1);
  // The key is saved before the panel is shown, so a scene without the panel still uses up the one
  // showing.
  if (!Prefs::hasKey(keys::InfoShown)) {
    // Once per installation.
    Prefs::setString(keys::InfoShown, "Shown");
    setActive(infoPanal, true);
  }
  if (GameConstants::MainMenuAdd && !GameConstants::MainMenuAddShowdOnce) {
    Log::write("Main Menu Add Showed Once...");
    GameConstants::MainMenuAddShowdOnce = true;
  }
  Log::write("Logging Screen: Main_Menu");
}

void MainMenuScript::update() {
  if (!Input::getKeyDown(ids::key::Back)) return;
  GameObject* panel = exitPanel.get();
  // Without an exit panel the privacy button must stay visible, since hideExitPanel would not
  // bring it back.
  if (!panel || panel->activeSelf()) return;
  Log::write("Main Menu Exit Panal Add Showed ...");
  panel->setActive(true);
  setActive(privacyBTN, false);
}

void MainMenuScript::hideInfoPanel() {
  playClick(buttonClick);
  setActive(infoPanal, false);
}

void MainMenuScript::hideExitPanel() {
  playClick(buttonClick);
  if (!setActive(exitPanel, false)) return;
  setActive(privacyBTN, true);
}

void MainMenuScript::exitGame() {
  playClick(buttonClick);
  Application::quit();
}

void MainMenuScript::hookLoadGameMode() {
  playClick(buttonClick);
  // The banner is held by the shared ad manager, not by this menu, so it is taken down before
  // leaving.
  if (AdsManager* a = ads(); a && a->isBannerShowing) a->HideSmartBanner();
  SceneManager::loadScene(ids::scene::GameMode);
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

}  // namespace dc
