#pragma once
// An intro wheel that spins for a fixed time after it starts. The turn is
// per frame, so its speed follows the frame rate.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"

namespace dc {

class TowAnimationRotateTyres : public Component {
 public:
  static constexpr double kSpinTime = 5.5;   // seconds of game time
  static constexpr float kStepDegrees = -5;  // about the local Z axis, each frame

  bool tyre_rotation = false;

  void start() override;
  void update() override;

 private:
  Coroutine stopSpinning();
};

}  // namespace dc
