#pragma once
// Marks a first-person camera rig; it has no behaviour of its own.
#include "platform/core/component.h"

namespace dc {

class FirstPerson : public Component {};

}  // namespace dc
