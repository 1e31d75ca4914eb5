/*
 * Registers a component that has no fields or methods of its own.
 */
#include "freemode/first_person.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(FirstPerson, c) {}

}  // namespace dc
