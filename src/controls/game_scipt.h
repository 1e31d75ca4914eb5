#pragma once
// A HUD component of the car-controller vehicles whose handlers do nothing.
#include "platform/core/component.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

class GameScipt : public Component {
 public:
  Ref<CarController> driveScript;  // kept for the scene; not used

  void Accelrate() {}
  void Break() {}
};

}  // namespace dc
