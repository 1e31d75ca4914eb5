/*
 * Switches the view and its canvas together with the component. Waking and enabling both show
 * them, which is harmless to repeat, and disabling hides them.
 */
#include "freemode/free_mode_first_person.h"

#include "frontend/scene_refs.h"
#include "platform/core/registration.h"

namespace dc {

void FreeModeFirstPerson::show(bool on) {
  frontend::setActive(firstPerson, on);
  frontend::setActive(firstPersonCanvas, on);
}

void FreeModeFirstPerson::awake() { show(true); }
void FreeModeFirstPerson::onEnable() { show(true); }
void FreeModeFirstPerson::onDisable() { show(false); }

DC_REGISTER(FreeModeFirstPerson, c) {
  c.field("firstPerson", &FreeModeFirstPerson::firstPerson)
      .field("firstPersonCanvas", &FreeModeFirstPerson::firstPersonCanvas);
}

}  // namespace dc
