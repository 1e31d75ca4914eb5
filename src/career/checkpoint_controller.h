#pragma once
// A chain of checkpoints driven through in order. Only the current one is
// shown, the arrow points at it, and driving through it makes the next one
// current; after the last, no checkpoint and no arrow are shown.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class Checkpoint;
class LookAtTargetController;

class CheckpointController : public Component {
 public:
  std::vector<Ref<Checkpoint>> CheckpointsList;  // in the order they are passed
  Ref<LookAtTargetController> Arrow;             // points at the current checkpoint
  Ref<Checkpoint> CurrentCheckpoint;             // none before the chain starts
  int CheckpointId = 0;                          // index of the current one in CheckpointsList

  void start() override;

  // Hides and releases the current checkpoint, then makes `checkpoint`
  // current: shown, listened to, and the arrow's target.
  void SetCurrentCheckpoint(Checkpoint* checkpoint);
  // The current checkpoint was driven through.
  void CheckpointActivated();
  // SetCurrentCheckpoint by the checkpoint's scene object, for bindings.
  void setCurrentCheckpointObject(GameObject* checkpoint);

 private:
  // Hides the current checkpoint and takes this controller's callback off it.
  void releaseCurrent();
};

}  // namespace dc
