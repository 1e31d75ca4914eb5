#pragma once
// A towed vehicle's wheel that turns about its local Z axis in every frame in
// which the watched vehicle's throttle is full.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class CarController;

class Towing_Object_Tyre : public Component {
 public:
  static constexpr float kStepDegrees = -5;

  Ref<CarController> drive_Controller;

  void update() override;
};

}  // namespace dc
