#pragma once
// The input component of the vehicles driven by the vehicle controller
// package: the chosen steering input (wheel, tilt or arrows), the pedals and
// the handbrake become the controller's steer, throttle, brake and handbrake
// inputs each physics step.
#include <string>

#include "controls/steering_wheel.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"
#include "platform/vehicles/vehicle_controller.h"

namespace dc {

class VehicleTouchInput : public Component {
 public:
  static constexpr float kAirBrakeSpeed = 15;  // the hiss plays when braking above this (units a second)
  static constexpr float kRolling = 0.1f;      // speed and pedal thresholds of the reverse rules

  Ref<AudioSource> pressureBreakSound;  // air-brake hiss
  Ref<VehicleController> target;        // scene, else the one on this object
  // One pedal pair for forward, brake and reverse: the reverse pedal brakes
  // while moving forward and drives backwards from rest.
  bool continuousForwardAndReverse = true;
  std::string steerAxis = "Horizontal";  // axes of the desktop editor
  std::string throttleAndBrakeAxis = "Vertical";
  std::string handbrakeAxis = "Jump";
  std::string resetKey;         // pressing it resets the vehicle (Return unless the scene says)
  Ref<SteeringWheel> steering;  // read in "Steering" mode

  // Values of the last physics step.
  float steerInput = 0, forwardInput = 0, reverseInput = 0, handbrakeInput = 0;
  float steer = 0;        // -1 left .. 1 right
  float accelration = 0;  // 1 forward, -1 brake or reverse, 0 none
  bool resetRequested = false;

  VehicleTouchInput();

  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

  void hookAccelrateAxis(float value);
  void hookSteerAxis(float value);
  void ApplyHandbrakes(float value);

 private:
  void readSteeringMode();
  void readDeviceInputs();
  void readEditorInputs();
  void drive(VehicleController& controller) const;
};

}  // namespace dc
