#pragma once
// The accelerator pedal of the car-controller vehicles: bound in the scene to
// the pedal's pointer down (clickStart) and up (clickEnd).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

class Accelrate : public Component {
 public:
  Ref<CarController> driveScript;

  void clickStart();  // full throttle
  void clickEnd();    // none
};

}  // namespace dc
