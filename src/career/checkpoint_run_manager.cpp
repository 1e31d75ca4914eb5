/*
 * Borrows the global control setting for the length of the scene: starting saves the player's
 * value and overwrites it, and destruction writes it back. Leaving through the key or the button
 * takes the same path.
 */
#include "career/checkpoint_run_manager.h"

#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

void CheckpointRunManager::start() {
  // The player's value must be saved before the overwrite below.
  playerControls_ = GameConstants::controls;
  took_ = true;
  GameConstants::controls = ids::controls::Arrow;
  if (GameObject* overview = mainCamera.get()) overview->setActive(false);
  if (ChangeControls* controls = changeControls.get()) controls->changeTruck1Controls();
}

void CheckpointRunManager::update() {
  if (Input::getKeyDown(ids::key::Back)) hookBack();
}

void CheckpointRunManager::onDestroy() {
  // Without a start nothing was saved, and restoring would overwrite the setting with an empty
  // string.
  if (took_) GameConstants::controls = playerControls_;
}

void CheckpointRunManager::hookBack() { SceneManager::loadScene(ids::scene::GameMode); }

DC_REGISTER(CheckpointRunManager, c) {
  c.field("changeControls", &CheckpointRunManager::changeControls)
      .field("mainCamera", &CheckpointRunManager::mainCamera)
      .method("hookBack", &CheckpointRunManager::hookBack);
}

}  // namespace dc
