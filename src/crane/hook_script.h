#pragma once
// Marks a crane hook on a hook-and-barrel prop; it has no behaviour.
#include "platform/core/component.h"

namespace dc {

class HookScript : public Component {};

}  // namespace dc
