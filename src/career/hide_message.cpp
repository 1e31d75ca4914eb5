/*
 * Each enable starts a coroutine that waits on game time and then deactivates its own object, so
 * showing the message again starts a new wait.
 */
#include "career/hide_message.h"

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void HideMessage::onEnable() {
  startCoroutine(HideDialogMessage());
  Log::write("WHAT THE HELL START");
}

Coroutine HideMessage::HideDialogMessage() {
  co_await wait(kShownSeconds);
  gameObject().setActive(false);
  Log::write("WHAT THE HELL COROUTINE");
}

DC_REGISTER(HideMessage, c) { c.method("HideDialogMessage", &HideMessage::HideDialogMessage); }

}  // namespace dc
