#pragma once
// Holds one value that nothing reads.
#include "platform/core/component.h"

namespace dc {

class ClampTest : public Component {
 public:
  float clampVal = 10;
};

}  // namespace dc
