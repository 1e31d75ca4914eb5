/*
 * Drives a car from throttle, steering, brake and boost inputs through a simple automatic gearbox.
 * Each physics step eases the steering, picks the gear, reads the engine rpm back from the spin of
 * the driven wheels, and turns the throttle into motor and brake torque on the wheel colliders.
 * The gear has to be settled before the rpm and torque are worked out, as both scale with its
 * ratio. After the frame's updates, the visible wheels are placed from their colliders.
 */
#include "platform/vehicles/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

namespace {

constexpr float kKmh = 3.6f;
// Slower than this (m/s) the car is at rest: the gearbox may go into or out of reverse.
constexpr float kRestSpeed = 0.5f;
// Boost points a second: gained while the boost is held, lost otherwise.
constexpr float kBoostGain = 25;
constexpr float kBoostLoss = 50;
// Engine rpm over which the governor takes the torque from full to none,
// when the engine holds a wanted rpm.
constexpr float kGovernorBand = 250;

// A NaN would pass through std::clamp and then stay in the steering, which builds on its own last
// value, so non-finite input counts as 0.
float clampInput(float v, float lo, float hi) noexcept { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

}  // namespace

Rigidbody* CarController::rigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

float CarController::signedSpeed() const {
  const Rigidbody* rb = rigidbody();
  return rb ? glm::dot(rb->velocity(), gameObject().forward()) : 0;
}

float CarController::speed() const { return std::abs(signedSpeed()) * kKmh; }

void CarController::start() {
  if (Rigidbody* rb = rigidbody()) rb->setCenterOfMass(centerOfMass);
  rpm_ = idleRpm;
}

// Forward gears count from 1, hence the index gear_ - 1. Gear 0 is neutral: its ratio of 0 gives
// no wheel torque and an rpm of 0.
float CarController::gearRatio() const {
  if (gear_ > 0 && gear_ <= static_cast<int>(gearRatios.size())) return gearRatios[gear_ - 1] * finalDrive;
  if (gear_ < 0) return reverseRatio * finalDrive;
  return 0;
}

// Engine rpm the driven wheels' spin gives in the current gear.
float CarController::wheelEngineRpm() const {
  float sum = 0;
  int n = 0;
  for (const Wheel& w : wheels)
    if (const WheelCollider* c = w.collider.get(); c && w.drive) {
      sum += c->rpm();
      ++n;
    }
  return n ? std::abs(sum / static_cast<float>(n)) * gearRatio() : 0;
}

// Direction changes only near rest, so negative throttle in a forward gear first brakes the car
// and engages reverse once it is below kRestSpeed. With no throttle the gear stays as it is.
void CarController::shiftGears(float throttle) {
  const bool atRest = std::abs(signedSpeed()) < kRestSpeed;
  if (atRest && throttle < 0 && gear_ >= 0) gear_ = -1;
  if (atRest && throttle > 0 && gear_ <= 0) gear_ = 1;
  if (gear_ < 1) return;
  const float rpm = wheelEngineRpm();
  // Moves at most one gear per physics step, and never from first into neutral or reverse.
  if (rpm > shiftUpRpm && gear_ < static_cast<int>(gearRatios.size()))
    ++gear_;
  else if (rpm < shiftDownRpm && gear_ > 1)
    --gear_;
}

void CarController::fixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  const float throttle = clampInput(touchThrottle, -1, 1);
  // The largest steering change this step: a steeringSpeed of 2 with a 0.02 s step allows 0.04. It
  // must not be negative, or the clamp below would have its bounds reversed.
  const float turn = std::max(steeringSpeed, 0.0f) * dt;
  steering_ += std::clamp(clampInput(touchSteering, -1, 1) - steering_, -turn, turn);

  shiftGears(throttle);
  boost_ = touchBoost ? std::min(boost_ + kBoostGain * dt, 100.0f) : std::max(boost_ - kBoostLoss * dt, 0.0f);

  // Forward gears drive on positive throttle and brake on negative; reverse
  // the other way round.
  const float ahead = gear_ < 0 ? -throttle : throttle;
  float drive = std::max(ahead, 0.0f);
  const float brake = touchBrake ? 1.0f : std::max(-ahead, 0.0f);

  const float fromWheels = wheelEngineRpm();
  if (wantedRpm > 0) {
    // The engine holds the wanted rpm: no more torque than keeps it there.
    rpm_ = wantedRpm;
    // Torque fades as the wheels near the wanted rpm: at 3000 wanted and 2900 from the wheels, 100
    // / 250 leaves 0.4 of the drive.
    drive *= std::clamp((wantedRpm - fromWheels) / kGovernorBand, 0.0f, 1.0f);
  } else {
    // The inner max keeps the clamp's bounds in order even if maxRpm is set below idleRpm.
    rpm_ = std::clamp(fromWheels, idleRpm, std::max(idleRpm, maxRpm));
    if (fromWheels >= maxRpm) drive = 0;
  }

  int driven = 0;
  for (const Wheel& w : wheels) driven += w.drive && w.collider ? 1 : 0;
  // Full boost (100) adds half again to the torque.
  const float engineTorque = maxEngineTorque * drive * (1 + boost_ / 200);
  const float sign = gear_ < 0 ? -1.0f : 1.0f;
  // The geared torque is split evenly, so adding driven wheels doesn't add total torque: 400
  // through a ratio of 12 gives two wheels 2400 each.
  const float wheelTorque = driven ? sign * engineTorque * gearRatio() / static_cast<float>(driven) : 0;

  for (const Wheel& w : wheels) {
    WheelCollider* c = w.collider.get();
    if (!c) continue;
    if (w.steer) c->setSteerAngle(steering_ * maxSteerAngle);
    // Undriven wheels get 0 every step, which clears earlier torque if a wheel's drive flag is
    // turned off.
    c->setMotorTorque(w.drive ? wheelTorque : 0);
    c->setBrakeTorque(maxBrakeTorque * brake);
  }
}

void CarController::lateUpdate() {
  for (const Wheel& w : wheels)
    if (const WheelCollider* c = w.collider.get())
      if (GameObject* visual = w.visual.get()) c->placeVisual(*visual);
}

// Gear, engine rpm, boost and eased steering are running state and are not registered here.
DC_REGISTER(CarController, c) {
  using namespace physics_limits;
  c.field("wheels", &CarController::wheels);
  c.field("maxSteerAngle", &CarController::maxSteerAngle, kSteer);
  c.field("steeringSpeed", &CarController::steeringSpeed, kTurnRate);
  c.field("steeringDivider", &CarController::steeringDivider, Limits::above(0, 1e6));
  c.field("maxEngineTorque", &CarController::maxEngineTorque, kTorque);
  c.field("idleRpm", &CarController::idleRpm, kRpm);
  c.field("maxRpm", &CarController::maxRpm, kRpm);
  c.field("wantedRpm", &CarController::wantedRpm, kRpm);
  c.field("gearRatios", &CarController::gearRatios, kGearRatio);
  c.field("finalDrive", &CarController::finalDrive, kGearRatio);
  c.field("reverseRatio", &CarController::reverseRatio, kGearRatio);
  c.field("shiftUpRpm", &CarController::shiftUpRpm, kRpm);
  c.field("shiftDownRpm", &CarController::shiftDownRpm, kRpm);
  c.field("maxBrakeTorque", &CarController::maxBrakeTorque, kTorque);
  c.field("centerOfMass", &CarController::centerOfMass, kOffset);
  c.field("touchThrottle", &CarController::touchThrottle, kInput);
  c.field("touchSteering", &CarController::touchSteering, kInput);
  c.field("touchBrake", &CarController::touchBrake);
  c.field("touchBoost", &CarController::touchBoost);
}

}  // namespace dc
