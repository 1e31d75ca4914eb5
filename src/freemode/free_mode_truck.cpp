/*
 * Registers the component type with an empty list of fields and methods.
 */
#include "freemode/free_mode_truck.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(FreeModeTruck, c) {}

}  // namespace dc
