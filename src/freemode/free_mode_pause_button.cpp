/*
 * Each call flips the flag first and takes the time scale from the new value, so two calls end at
 * scale 1.
 */
#include "freemode/free_mode_pause_button.h"

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

void FreeModePauseButton::hookFreeModePauseButton() {
  isPaused = !isPaused;
  Time::setTimeScale(isPaused ? 0.0f : 1.0f);
}

DC_REGISTER(FreeModePauseButton, c) {
  c.field("isPaused", &FreeModePauseButton::isPaused)
      .method("hookFreeModePauseButton", &FreeModePauseButton::hookFreeModePauseButton);
}

}  // namespace dc
