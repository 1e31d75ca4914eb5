#pragma once
// The career progress slider: each finished job step adds 1 / divider of the
// game state. The level scripts compare the value with exact multiples of
// the step.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class ChangeSlider : public Component {
 public:
  Ref<Slider> slider;
  float divider = 0;     // kept for the scene; the game state's divider is used
  float increement = 0;  // the step: 1 / GameConstants::divider

  void start() override;

  void change();

 private:
  static float step();
};

}  // namespace dc
