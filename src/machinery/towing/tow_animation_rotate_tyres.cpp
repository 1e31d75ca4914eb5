/*
 * Turns its object a fixed step per frame while tyre_rotation is true; start() sets the flag and a
 * coroutine clears it.
 */
#include "machinery/towing/tow_animation_rotate_tyres.h"

#include "machinery/towing/tyre_spin.h"
#include "platform/core/registration.h"

namespace dc {

void TowAnimationRotateTyres::start() {
  tyre_rotation = true;
  startCoroutine(stopSpinning());
}

Coroutine TowAnimationRotateTyres::stopSpinning() {
  co_await wait(kSpinTime);
  tyre_rotation = false;
}

void TowAnimationRotateTyres::update() {
  // At 60 frames a second this is 300 degrees a second, or about 1650 over the 5.5 seconds.
  if (tyre_rotation) towing::spin(gameObject(), towing::kZ, kStepDegrees);
}

DC_REGISTER(TowAnimationRotateTyres, c) { c.field("tyre_rotation", &TowAnimationRotateTyres::tyre_rotation); }

}  // namespace dc
