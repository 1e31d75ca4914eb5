/*
 * Keeps a wheel's inputs and answers questions about its last known state. The input setters only
 * store values; nothing here pushes them to the physics world. Enabling and disabling add the
 * wheel to the bridge and take it out again. The ground hit and the pose come from stored fields
 * such as travel_ and spinAngle_, so they are only as fresh as the last write to those.
 */
#include "platform/bodies/wheel_collider.h"

#include <fmt/core.h>

#include <cmath>
#include <string>

#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/core/log.h"

namespace dc {

float WheelFrictionCurve::evaluate(float slip) const noexcept { return curve().evaluate(slip); }

FrictionCurve WheelFrictionCurve::curve() const noexcept {
  return FrictionCurve{extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness};
}

namespace {

// A torque or angle from game code: refused, with one log line, unless finite.
bool acceptInput(const WheelCollider& w, const char* what, float value) {
  if (std::isfinite(value)) return true;
  Log::write(fmt::format("WheelCollider {}: {} {} refused (not finite)", w.gameObject().path(), what, value));
  return false;
}

}  // namespace

void WheelCollider::setMotorTorque(float nm) {
  if (acceptInput(*this, "motorTorque", nm)) motorTorque_ = nm;
}

void WheelCollider::setBrakeTorque(float nm) {
  // A negative brake is clamped, so -50 stores 0; motor torque keeps its sign.
  if (acceptInput(*this, "brakeTorque", nm)) brakeTorque_ = nm > 0 ? nm : 0;
}

void WheelCollider::setSteerAngle(float degrees) {
  if (acceptInput(*this, "steerAngle", degrees)) steerAngle_ = degrees;
}

bool WheelCollider::getGroundHit(WheelHit& out) const {
  // Off the ground, out is left untouched, so callers must look at the result first.
  if (!grounded_) return false;
  out = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const GameObject& go = gameObject();
  const Quat frame = go.rotation();
  // Without a valid id the suspension counts as fully out: with a suspensionDistance of 0.3 the
  // wheel hangs 0.3 below center.
  const float travel = id_.valid() ? travel_ : suspensionDistance;
  position = go.transformPoint(center) + frame * Vec3(0, -travel, 0);
  // Read right to left: spin about the axle, then steer, then the object's frame. Swapping the
  // first two would make the steering axis roll with the wheel.
  rotation =
      frame * glm::angleAxis(glm::radians(steerAngle_), Vec3(0, 1, 0)) * glm::angleAxis(spinAngle_, Vec3(1, 0, 0));
}

void WheelCollider::placeVisual(GameObject& visual) const {
  const GameObject& own = gameObject();
  // An ancestor is refused too, since moving it would carry the mount along.
  if (&visual == &own || own.isChildOf(&visual)) return;
  Vec3 position;
  Quat rotation;
  getWorldPose(position, rotation);
  visual.setPosition(position);
  visual.setRotation(rotation);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void WheelCollider::onEnable() {
  if (PhysicsBridge* world = PhysicsBridge::of(gameObject())) world->addWheel(*this);
}

void WheelCollider::onDisable() {
  if (PhysicsBridge* world = PhysicsBridge::of(gameObject())) world->removeWheel(*this);
  // Clearing these makes getGroundHit return false and getWorldPose fall back to full extension.
  grounded_ = false;
  id_ = {};
}

// A wheel needs a size and room to travel: radius and suspensionDistance
// start at a millimetre. The curves and the spring limit their own members.
DC_REGISTER(WheelCollider, c) {
  using namespace physics_limits;
  c.field("radius", &WheelCollider::radius, kWheelLength);
  c.field("suspensionDistance", &WheelCollider::suspensionDistance, kWheelLength);
  c.field("suspensionSpring", &WheelCollider::suspensionSpring);
  c.field("forwardFriction", &WheelCollider::forwardFriction);
  c.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  c.field("mass", &WheelCollider::mass, kWheelMass);
  c.field("wheelDampingRate", &WheelCollider::wheelDampingRate, kWheelDamping);
  c.field("center", &WheelCollider::center, kOffset);
  c.property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::setMotorTorque, kSignedTorque);
  c.property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::setBrakeTorque, kTorque);
  c.property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::setSteerAngle, kAngle);
}

}  // namespace dc
