/*
 * Plays the click sound and then leaves the current screen: one handler loads the mode menu by its
 * build index, the other hands a store page to the platform to open. Both are registered under
 * their string names.
 */
#include "frontend/load_game_mode.h"

#include "frontend/external_links.h"
#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::playClick;

void LoadGameMode::hookLoadGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::build::GameMode);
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

}  // namespace dc
