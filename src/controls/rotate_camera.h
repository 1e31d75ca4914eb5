#pragma once
// A camera component without behaviour, kept for the scenes that carry it.
#include "platform/core/component.h"

namespace dc {

class RotateCamera : public Component {};

}  // namespace dc
