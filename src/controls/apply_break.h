#pragma once
// The reverse pedal of the car-controller vehicles: a negative throttle
// brakes and then drives backwards. Bound like Accelrate.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

class ApplyBreak : public Component {
 public:
  Ref<CarController> driveScript;

  void clickStart();  // full reverse throttle
  void clickEnd();    // none
};

}  // namespace dc
