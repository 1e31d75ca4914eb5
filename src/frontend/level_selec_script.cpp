#include "frontend/level_selec_script.h"

#include <algorithm>

#include "frontend/delayed_scene_load.h"
#include "frontend/scene_refs.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::at;
using frontend::playClick;

void LevelSelecScript::start() {
  if (!Prefs::hasKey(keys::CompletedLevels)) Prefs::setInt(keys::CompletedLevels, 0);
  GameConstants::loadedLevel = 0;
  lastSelectedLevel = 0;
  refreshHighlight();
  GameConstants::vehicle = 0;
  lockLevelsAbove(Prefs::getInt(keys::CompletedLevels, 0));
}

void LevelSelecScript::refreshHighlight() {
  // A previous choice without a highlight (no such button) leaves nothing to
  // turn off.
  if (GameObject* old = at(bucketImages, lastSelectedLevel)) old->setActive(false);
  if (GameObject* now = at(bucketImages, GameConstants::loadedLevel)) now->setActive(true);
}

void LevelSelecScript::lockLevelsAbove(int completed) {
  // After completing level c the player may choose levels 1 to c + 1; the
  // buttons up to there keep the interactable flag the scene gave them. The
  // saved value is taken within the buttons' range: below 0 counts as 0, so
  // level 1 always stays open, and past the last button locks none.
  const int firstLocked = std::clamp(completed, 0, kLevelButtons - 1) + 1;
  for (int i = firstLocked; i < kLevelButtons; ++i) {
    GameObject* lock = at(lockImages, i);
    if (!lock) continue;
    if (Button* b = lock->getComponent<Button>()) b->interactable = false;
  }
  // Every button that cannot be chosen says why: locked, or (the scene
  // locks the buttons past the career's levels) no level behind it yet.
  for (int i = 0; i < kLevelButtons; ++i) {
    GameObject* lock = at(lockImages, i);
    const Button* b = lock ? lock->getComponent<Button>() : nullptr;
    if (b && !b->interactable) showLock(*lock, i < kCareerLevels ? "Locked" : "Coming soon");
  }
}

// The line under a level's number that says why it cannot be chosen.
void LevelSelecScript::showLock(GameObject& button, std::string_view why) {
  GameObject* line = button.findChild("Lock");
  if (!line) return;
  if (Text* t = line->getComponent<Text>()) t->setText(why);
  line->setActive(true);
}

void LevelSelecScript::update() {
  if (!Input::getKeyDown(ids::key::Back)) return;
  playClick(buttonClick);
  SceneManager::loadScene(ids::build::GameMode);
}

void LevelSelecScript::hookLevelSelected(int levelIndex) {
  playClick(buttonClick);
  lastSelectedLevel = GameConstants::loadedLevel;
  GameConstants::loadedLevel = levelIndex;
  refreshHighlight();
  if (levelIndex >= 0 && levelIndex < kLevelButtons)
    GameConstants::vehicle = kStartVehicle[static_cast<std::size_t>(levelIndex)];
}

void LevelSelecScript::hookGoBackToGameMode() {
  playClick(buttonClick);
  SceneManager::loadScene(ids::build::GameMode);
}

void LevelSelecScript::hookGoToVehicleSelection() {
  playClick(buttonClick);
  startCoroutine(frontend::loadSoon(loadingImage, true, frontend::kSceneLoadDelay, ids::build::FreeMode));
}

DC_REGISTER(LevelSelecScript, c) {
  c.field("bucketImages", &LevelSelecScript::bucketImages)
      .field("lockImages", &LevelSelecScript::lockImages)
      .field("loadingImage", &LevelSelecScript::loadingImage)
      .field("buttonClick", &LevelSelecScript::buttonClick)
      .field("selectedImage", &LevelSelecScript::selectedImage)
      .method("hookLevelSelected", &LevelSelecScript::hookLevelSelected)
      .method("hookGoBackToGameMode", &LevelSelecScript::hookGoBackToGameMode)
      .method("hookGoToVehicleSelection", &LevelSelecScript::hookGoToVehicleSelection);
}

}  // namespace dc
