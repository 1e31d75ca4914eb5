/*
 * Registers the component and exposes its value by name.
 */
#include "world/clamp_test.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(ClampTest, c) { c.field("clampVal", &ClampTest::clampVal); }

}  // namespace dc
