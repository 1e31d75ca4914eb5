#pragma once
// The steering wheel of the car-controller vehicles: its turn divided by the
// controller's steering divider is the controller's touch steering value.
#include "controls/steering_dial.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

class Rotation : public SteeringDial {
 public:
  static constexpr float kTop = 330;  // design pixels

  Ref<CarController> driveScript;

  void start() override;

 protected:
  void applySteering() override;
  const GuiPicture& face() const override { return texture_steering; }
};

}  // namespace dc
