/*
 * Turns stored inputs into steer angle, motor torque and brake torque for each wheel collider, and
 * remembers the last good pose for reset. setInput only stores clamped values; fixedUpdate applies
 * them, so they stay in force until the next call. The same step records the safe pose, which
 * start seeds and reset reads. lateUpdate then moves the rendered wheels to match the colliders.
 */
#include "platform/vehicles/vehicle_controller.h"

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
// Drive torque is full up to this share of the top speed, then falls to zero at it.
constexpr float kFadeFrom = 0.7f;
// A pose counts as safe within this tilt from upright (cosine of 30 degrees).
constexpr float kSafeTiltCos = 0.8660254f;
// A reset puts the vehicle this far above its safe pose, so that turning it
// upright does not sink a wheel into the ground.
constexpr float kResetLift = 0.25f;

// std::clamp lets NaN through, so a value that is not finite becomes 0 before it can reach the
// wheels.
float clampInput(float v, float lo, float hi) noexcept { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

// Share of the drive torque left at `kmh` toward a top speed of `top`.
float driveFade(float kmh, float top) {
  // Written as a negated test so that a NaN top speed also gives no torque.
  if (!(top > 0)) return 0;
  // With a top of 65 the torque is full up to 45.5 km/h and half at 55.25. The upper clamp keeps
  // it at full when moving the opposite way, where kmh is negative.
  return std::clamp((top - kmh) / (top * (1 - kFadeFrom)), 0.0f, 1.0f);
}

// Rebuilds the rotation from the flattened forward axis, dropping pitch and roll; a vertical
// forward has no yaw and gives identity.
Quat yawOnly(const Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1);
  if (std::abs(f.x) + std::abs(f.z) < 1e-6f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(std::atan2(f.x, f.z), Vec3(0, 1, 0));
}

}  // namespace

void VehicleController::setInput(float steer, float throttle, float brake, float handbrake) noexcept {
  steer_ = clampInput(steer, -1, 1);
  throttle_ = clampInput(throttle, -1, 1);
  brake_ = clampInput(brake, 0, 1);
  handbrake_ = clampInput(handbrake, 0, 1);
}

Rigidbody* VehicleController::rigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

float VehicleController::speed() const {
  const Rigidbody* rb = rigidbody();
  return rb ? glm::dot(rb->velocity(), gameObject().forward()) : 0;
}

void VehicleController::start() {
  if (Rigidbody* rb = rigidbody()) rb->setCenterOfMass(centerOfMass);
  // The starting pose counts as safe, so a reset works before the wheels have first touched down.
  safePosition_ = gameObject().position();
  safeRotation_ = gameObject().rotation();
  hasSafePose_ = true;
}

void VehicleController::fixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  const float wanted = maxSteerAngle * steer_;
  // The most the angle may change in one step: 120 degrees a second over 0.02 s is 2.4 degrees, so
  // full lock of 30 takes 13 steps. A negative rate becomes 0, since std::clamp needs its low
  // bound not above its high one.
  const float turn = std::max(steerSpeed, 0.0f) * dt;
  steerAngle_ += std::clamp(wanted - steerAngle_, -turn, turn);

  const float kmh = speed() * kKmh;
  float motor = 0;
  if (throttle_ > 0)
    motor = maxMotorTorque * throttle_ * driveFade(kmh, maxSpeed);
  else if (throttle_ < 0)
    motor = maxMotorTorque * throttle_ * driveFade(-kmh, maxReverseSpeed);
  const float brake = maxBrakeTorque * brake_;
  // The stronger of the two brakes wins; they do not add up. Full brake at 4000 with half
  // handbrake at 4000 gives 4000.
  const float handbrake = std::max(brake, handbrakeTorque * handbrake_);

  // A vehicle with no wheels never records a safe pose while driving.
  bool allGrounded = !wheels.empty();
  for (const Wheel& w : wheels) {
    WheelCollider* c = w.collider.get();
    if (!c) continue;
    if (w.steer) c->setSteerAngle(steerAngle_);
    // Written for undriven wheels too, so a wheel whose drive flag is turned off loses its torque.
    c->setMotorTorque(w.drive ? motor : 0);
    c->setBrakeTorque(w.handbrake ? handbrake : brake);
    allGrounded = allGrounded && c->isGrounded();
  }

  const Vec3 up = gameObject().up();
  if (allGrounded && up.y >= kSafeTiltCos) {
    safePosition_ = gameObject().position();
    safeRotation_ = gameObject().rotation();
    hasSafePose_ = true;
  }
}

void VehicleController::lateUpdate() {
  for (const Wheel& w : wheels)
    if (const WheelCollider* c = w.collider.get())
      if (GameObject* visual = w.visual.get()) c->placeVisual(*visual);
}

void VehicleController::reset() {
  // Covers a reset called before start, which then uses the present pose.
  if (!hasSafePose_) {
    safePosition_ = gameObject().position();
    safeRotation_ = gameObject().rotation();
    hasSafePose_ = true;
  }
  const Vec3 position = safePosition_ + Vec3(0, kResetLift, 0);
  const Quat rotation = yawOnly(safeRotation_);
  // The inputs are kept, so steering turns again from straight ahead toward whatever is still
  // held.
  steerAngle_ = 0;
  for (const Wheel& w : wheels)
    if (WheelCollider* c = w.collider.get()) c->stopSpin();
  // With a body the move goes through it, and both velocities are zeroed so that the old motion
  // does not carry on from the new pose.
  if (Rigidbody* rb = rigidbody()) {
    rb->teleport(position, rotation);
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  } else {
    gameObject().setPosition(position);
    gameObject().setRotation(rotation);
  }
}

DC_REGISTER(VehicleController, c) {
  using namespace physics_limits;
  c.field("wheels", &VehicleController::wheels);
  c.field("maxSteerAngle", &VehicleController::maxSteerAngle, kSteer);
  c.field("maxMotorTorque", &VehicleController::maxMotorTorque, kTorque);
  c.field("maxBrakeTorque", &VehicleController::maxBrakeTorque, kTorque);
  c.field("handbrakeTorque", &VehicleController::handbrakeTorque, kTorque);
  c.field("maxSpeed", &VehicleController::maxSpeed, kTopSpeed);
  c.field("maxReverseSpeed", &VehicleController::maxReverseSpeed, kTopSpeed);
  c.field("steerSpeed", &VehicleController::steerSpeed, kTurnRate);
  c.field("centerOfMass", &VehicleController::centerOfMass, kOffset);
  c.method("reset", &VehicleController::reset);
}

}  // namespace dc
