#pragma once
// One gate of a checkpoint chain: a trigger volume that tells whoever holds
// its callback that something drove through it. Any collider counts.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace dc {

class Checkpoint : public Component {
 public:
  // Set by the chain's controller while this is its current checkpoint;
  // empty otherwise. Not a scene field.
  Event<> CheckpointActivated;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace dc
