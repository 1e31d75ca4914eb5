/*
 * Passes each trigger entry on to the subscribed controller, without looking at the collider.
 */
#include "career/checkpoint.h"

#include "platform/core/registration.h"
#include "platform/services/log.h"

namespace dc {

void Checkpoint::onTriggerEnter(Collider&) {
  Log::write("Activate");
  CheckpointActivated.invoke();
}

DC_REGISTER(Checkpoint, c) { (void)c; }

}  // namespace dc
