#pragma once
// Marks a free-mode truck; it has no behaviour of its own.
#include "platform/core/component.h"

namespace dc {

class FreeModeTruck : public Component {};

}  // namespace dc
