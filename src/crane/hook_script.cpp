/*
 * Registers HookScript with an empty body, so it exposes no fields or methods.
 */
#include "crane/hook_script.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(HookScript, c) {}

}  // namespace dc
