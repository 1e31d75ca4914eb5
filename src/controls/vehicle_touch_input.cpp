/*
 * Turns stored control values into one setInput() call on the vehicle controller per physics step.
 * The hook methods only store a pedal, steering or handbrake value; fixedUpdate() then refreshes
 * steer for the chosen mode, clamps the device or editor values into the four inputs and lets
 * drive() turn the two pedals into throttle and brake. A reset asked for in update() waits in
 * resetRequested until a step has a controller to carry it out.
 */
#include "controls/vehicle_touch_input.h"

#include <algorithm>

#include "controls/editor_platform.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/services/input.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

VehicleTouchInput::VehicleTouchInput() : resetKey(ids::key::Return) {}

void VehicleTouchInput::onEnable() {
  if (!target) target = getComponent<VehicleController>();
}

void VehicleTouchInput::update() {
  // A key-down lasts one frame, and a frame may pass without a physics step, so the press is
  // latched here instead of being read in fixedUpdate().
  if (!resetKey.empty() && Input::getKeyDown(resetKey)) resetRequested = true;
}

void VehicleTouchInput::fixedUpdate() {
  VehicleController* controller = target.get();
  if (!controller) return;
  readSteeringMode();
  if (controls::runningInDesktopEditor())
    readEditorInputs();
  else
    readDeviceInputs();
  drive(*controller);
  if (resetRequested) {
    controller->reset();
    resetRequested = false;
  }
}

void VehicleTouchInput::readSteeringMode() {
  const std::string& mode = GameConstants::controls;
  if (mode == ids::controls::Steering) {
    if (const SteeringWheel* wheel = steering.get()) steer = wheel->GetClampedValue();
  } else if (mode == ids::controls::Tilt) {
    steer = Input::acceleration().x;
  }
  // "Arrow": steer keeps what the arrow buttons wrote.
}

void VehicleTouchInput::readDeviceInputs() {
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  // One signed pedal value is split in two: 1 gives forward 1 and reverse 0, -1 gives forward 0
  // and reverse 1.
  forwardInput = std::clamp(accelration, 0.0f, 1.0f);
  reverseInput = std::clamp(-accelration, 0.0f, 1.0f);
  // ApplyHandbrakes() writes this field directly, so on a device it is only clamped and holds
  // until the next call.
  handbrakeInput = std::clamp(handbrakeInput, 0.0f, 1.0f);
}

void VehicleTouchInput::readEditorInputs() {
  steerInput = std::clamp(Input::getAxis(steerAxis), -1.0f, 1.0f);
  const float pedal = Input::getAxis(throttleAndBrakeAxis);
  forwardInput = std::clamp(pedal, 0.0f, 1.0f);
  reverseInput = std::clamp(-pedal, 0.0f, 1.0f);
  handbrakeInput = std::clamp(Input::getAxis(handbrakeAxis), 0.0f, 1.0f);
}

void VehicleTouchInput::drive(VehicleController& controller) const {
  float throttle = 0, brake = 0;
  if (continuousForwardAndReverse) {
    const float v = controller.speed();
    // The sign of the speed decides what a pedal means. At speed -3 with the forward pedal at 1
    // the brake is 1 and the throttle 0; once the speed reaches -0.1 the throttle becomes 1.
    // Reverse at 1 brakes at speed 3, and from 0.1 down gives throttle -1.
    if (v > kRolling) {
      throttle = forwardInput;
      brake = reverseInput;
    } else if (reverseInput > kRolling) {
      throttle = -reverseInput;  // drive backwards
    } else if (forwardInput > kRolling && v < -kRolling) {
      brake = forwardInput;  // stop the backward roll first
    } else if (forwardInput > kRolling) {
      throttle = forwardInput;
    }
  } else if (Input::getKey(ids::key::LeftControl) || Input::getKey(ids::key::RightControl)) {
    // With continuous mode off, a held Control key makes the reverse pedal drive backwards, and
    // the forward pedal is ignored.
    throttle = -reverseInput;
  } else {
    throttle = forwardInput;
    brake = reverseInput;
  }
  controller.setInput(steerInput, throttle, brake, handbrakeInput);
}

void VehicleTouchInput::hookAccelrateAxis(float value) {
  // Only exactly -1 sounds the hiss; a partial value such as -0.5 is stored silently.
  if (value == -1) {
    const VehicleController* controller = target.get();
    const Rigidbody* body = controller ? controller->rigidbody() : getComponent<Rigidbody>();
    AudioSource* hiss = pressureBreakSound.get();
    if (body && hiss && glm::length(body->velocity()) > kAirBrakeSpeed) hiss->play();
  }
  accelration = value;
}

void VehicleTouchInput::hookSteerAxis(float value) { steer = value; }

void VehicleTouchInput::ApplyHandbrakes(float value) { handbrakeInput = value; }

DC_REGISTER(VehicleTouchInput, c) {
  c.field("pressureBreakSound", &VehicleTouchInput::pressureBreakSound)
      .field("target", &VehicleTouchInput::target)
      .field("continuousForwardAndReverse", &VehicleTouchInput::continuousForwardAndReverse)
      .field("steerAxis", &VehicleTouchInput::steerAxis)
      .field("throttleAndBrakeAxis", &VehicleTouchInput::throttleAndBrakeAxis)
      .field("handbrakeAxis", &VehicleTouchInput::handbrakeAxis)
      .field("resetKey", &VehicleTouchInput::resetKey)
      .field("steering", &VehicleTouchInput::steering)
      .field("steerInput", &VehicleTouchInput::steerInput)
      .field("forwardInput", &VehicleTouchInput::forwardInput)
      .field("reverseInput", &VehicleTouchInput::reverseInput)
      .field("handbrakeInput", &VehicleTouchInput::handbrakeInput)
      .field("steer", &VehicleTouchInput::steer)
      .field("accelration", &VehicleTouchInput::accelration)
      .field("resetRequested", &VehicleTouchInput::resetRequested)
      .method("hookAccelrateAxis", &VehicleTouchInput::hookAccelrateAxis)
      .method("hookSteerAxis", &VehicleTouchInput::hookSteerAxis)
      .method("ApplyHandbrakes", &VehicleTouchInput::ApplyHandbrakes);
}

}  // namespace dc
