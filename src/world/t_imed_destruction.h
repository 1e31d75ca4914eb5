#pragma once
// Deactivates its object when its lifetime runs out; every disabling
// restores the full lifetime for the next activation.
#include "platform/core/component.h"

namespace dc {

class TImedDestruction : public Component {
 public:
  float time = 0;          // remaining lifetime, seconds
  float originalTime = 0;  // `time` at start

  void start() override;
  void update() override;
  void onDisable() override;
};

}  // namespace dc
