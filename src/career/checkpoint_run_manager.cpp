/*
 * Runs a checkpoint course by polling the chain's count of passed gates each frame and reacting
 * when it changes. start borrows the global control setting, then draws the first HUD state from
 * the current count. From then on update compares the chain with passed_, refreshes the label and
 * lights, and calls finish once the count reaches the list's size. onDestroy gives the control
 * setting back.
 */
#include "career/checkpoint_run_manager.h"

#include <cstddef>
#include <string>

#include "career/checkpoint_controller.h"
#include "career/level_time.h"
#include "controls/change_controls.h"
#include "machinery/level_end.h"
#include "platform/core/registration.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

void CheckpointRunManager::start() {
  // The player's setting must be copied before the line that replaces it, or there would be
  // nothing to restore.
  playerControls_ = GameConstants::controls;
  took_ = true;
  GameConstants::controls = ids::controls::Arrow;
  if (GameObject* overview = mainCamera.get()) overview->setActive(false);
  if (ChangeControls* controls = changeControls.get()) controls->changeTruck1Controls();
  // Taking the count before the first update keeps gates already counted from sounding as new
  // passes.
  passed_ = passedNow();
  showProgress();
}

void CheckpointRunManager::update() {
  if (Input::getKeyDown(ids::key::Back)) {
    hookBack();
    return;
  }
  const CheckpointController* c = chain.get();
  // After finish, finished_ blocks further sounds, HUD changes and a second completion.
  if (!c || finished_ || passedNow() == passed_) return;
  passed_ = passedNow();
  if (AudioSource* sound = passSound.get(); sound && !passClip.empty()) sound->playOneShot(passClip);
  showProgress();
  // With three checkpoints, counts 1 and 2 play on and 3 finishes.
  if (static_cast<std::size_t>(passed_) >= c->CheckpointsList.size()) finish();
}

void CheckpointRunManager::onDestroy() {
  // Without took_, an object destroyed before start ran would overwrite the setting with the empty
  // playerControls_.
  if (took_) GameConstants::controls = playerControls_;
}

void CheckpointRunManager::hookBack() { SceneManager::loadScene(ids::scene::GameMode); }

int CheckpointRunManager::passedNow() const {
  const CheckpointController* c = chain.get();
  return c ? c->CheckpointId : 0;
}

void CheckpointRunManager::showProgress() {
  const CheckpointController* c = chain.get();
  if (!c) return;
  const int total = static_cast<int>(c->CheckpointsList.size());
  if (Text* label = countLabel.get())
    label->setText("Checkpoint " + std::to_string(passed_) + "/" + std::to_string(total));
  // The count passed doubles as the zero-based index of the next gate: after one pass
  // gateLights[1] is lit, and once all are passed no index matches.
  for (std::size_t i = 0; i < gateLights.size(); ++i)
    if (GameObject* light = gateLights[i].get()) light->setActive(static_cast<int>(i) == passed_);
}

// The last checkpoint is passed. A timer that ran out first has already lost
// the run; otherwise it stops here, so the clock cannot fail a finished run.
void CheckpointRunManager::finish() {
  finished_ = true;
  LevelTime* clock = timer.get();
  if (clock && clock->levelTime <= 0) return;
  if (clock) clock->setEnabled(false);
  machinery::completeLevel();
}

DC_REGISTER(CheckpointRunManager, c) {
  c.field("changeControls", &CheckpointRunManager::changeControls)
      .field("mainCamera", &CheckpointRunManager::mainCamera)
      .field("chain", &CheckpointRunManager::chain)
      .field("timer", &CheckpointRunManager::timer)
      .field("countLabel", &CheckpointRunManager::countLabel)
      .field("gateLights", &CheckpointRunManager::gateLights)
      .field("passSound", &CheckpointRunManager::passSound)
      .field("passClip", &CheckpointRunManager::passClip)
      .method("hookBack", &CheckpointRunManager::hookBack);
}

}  // namespace dc
