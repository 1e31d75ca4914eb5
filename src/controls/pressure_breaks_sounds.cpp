/*
 * Registers the component without exposing a field or a method.
 */
#include "controls/pressure_breaks_sounds.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(PressureBreaksSounds, c) {}

}  // namespace dc
