#pragma once
// A vehicle component without behaviour, kept for the scenes that carry it.
#include "platform/core/component.h"

namespace dc {

class PressureBreaksSounds : public Component {};

}  // namespace dc
