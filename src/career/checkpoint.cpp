/*
 * Passes a trigger entry on to whoever has set the callback, logging it first.
 */
#include "career/checkpoint.h"

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void Checkpoint::onTriggerEnter(Collider&) {
  Log::write("Activate");
  CheckpointActivated.invoke();
}

DC_REGISTER(Checkpoint, c) { (void)c; }

}  // namespace dc
