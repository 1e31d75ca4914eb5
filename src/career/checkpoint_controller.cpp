/*
 * Walks the checkpoint list by index, with at most one subscription held at a time. Starting hides
 * the whole list and makes the first entry current; each activation releases that entry, raises
 * the index and moves to the next one. Running off the end releases the last checkpoint and hides
 * the arrow.
 */
#include "career/checkpoint_controller.h"

#include <cstddef>

#include "career/checkpoint.h"
#include "career/look_at_target_controller.h"
#include "platform/core/registration.h"

namespace dc {

void CheckpointController::start() {
  if (CheckpointsList.empty()) return;
  // Hiding comes before the first checkpoint is made current, since this loop would otherwise hide
  // that one too.
  for (const Ref<Checkpoint>& c : CheckpointsList)
    if (Checkpoint* cp = c.get()) cp->gameObject().setActive(false);
  CheckpointId = 0;
  SetCurrentCheckpoint(CheckpointsList.front().get());
}

void CheckpointController::releaseCurrent() {
  Checkpoint* current = CurrentCheckpoint.get();
  if (!current) return;
  current->gameObject().setActive(false);
  current->CheckpointActivated.unsubscribeAll(this);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
  // The old checkpoint must be released while CurrentCheckpoint still refers to it; after the
  // assignment below its subscription could no longer be found.
  releaseCurrent();
  if (!checkpoint) return;
  CurrentCheckpoint = checkpoint;
  checkpoint->CheckpointActivated.subscribe(this, [this] { CheckpointActivated(); });
  LookAtTargetController* arrow = Arrow.get();
  if (!arrow) return;
  arrow->Target = &checkpoint->gameObject();
  checkpoint->gameObject().setActive(true);
}

void CheckpointController::CheckpointActivated() {
  ++CheckpointId;
  // With three checkpoints, passing the last raises the index from 2 to 3, which fails this test
  // and ends the chain.
  if (CheckpointId >= 0 && static_cast<std::size_t>(CheckpointId) < CheckpointsList.size()) {
    SetCurrentCheckpoint(CheckpointsList[static_cast<std::size_t>(CheckpointId)].get());
    return;
  }
  releaseCurrent();
  if (LookAtTargetController* arrow = Arrow.get()) arrow->gameObject().setActive(false);
}

void CheckpointController::setCurrentCheckpointObject(GameObject* checkpoint) {
  SetCurrentCheckpoint(checkpoint ? checkpoint->getComponent<Checkpoint>() : nullptr);
}

DC_REGISTER(CheckpointController, c) {
  c.field("CheckpointsList", &CheckpointController::CheckpointsList)
      .field("Arrow", &CheckpointController::Arrow)
      .field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint)
      .field("CheckpointId", &CheckpointController::CheckpointId)
      .method("SetCurrentCheckpoint", &CheckpointController::setCurrentCheckpointObject)
      .method("CheckpointActivated", &CheckpointController::CheckpointActivated);
}

}  // namespace dc
