#include "platform/vehicles/helicopter_controller.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"

namespace dc {

namespace {

constexpr Vec3 kWorldUp{0, 1, 0};

// The yaw of a rotation alone.
Quat headingOf(const Quat& q) {
  // The forward axis is flattened onto the ground plane: a forward of (1, 0, 0) gives atan2(1, 0),
  // a yaw of 90 degrees.
  const Vec3 f = q * Vec3(0, 0, 1);
  // Pointing straight up or down leaves no horizontal part to take a heading from, so the identity
  // stands in.
  if (std::abs(f.x) + std::abs(f.z) < 1e-6f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(std::atan2(f.x, f.z), kWorldUp);
}

// The rotation from `from` to `to` as axis times angle (radians), the short way round.
Vec3 rotationBetween(const Quat& from, const Quat& to) {
  // Multiplying on the left makes this a world-space rotation, the same frame as the angular
  // velocity it is later added to.
  Quat d = to * glm::inverse(from);
  // A quaternion and its negative are the same rotation; a non-negative w picks the one of at most
  // 180 degrees, so a turn of 270 becomes -90.
  if (d.w < 0) d = -d;
  const Vec3 axis(d.x, d.y, d.z);
  const float s = glm::length(axis);
  if (s < 1e-7f) return Vec3(0);
  // The vector part's length is the sine of half the angle, so the arctangent is doubled and the
  // axis divided by that length.
  return axis * (2 * std::atan2(s, d.w) / s);
}

}  // namespace

Rigidbody* HelicopterController::rigidbody() const {
  if (Rigidbody* rb = body.get()) return rb;
  return gameObject().getComponentInParent<Rigidbody>();
}

void HelicopterController::setEngineForce(float f) {
  // NaN would pass through std::clamp unchanged and spread into the lift, so the last good value
  // is kept instead.
  if (!std::isfinite(f)) {
    Log::write(fmt::format("HelicopterController {}: engine force {} refused (not finite)", gameObject().path(), f));
    return;
  }
  engineForce_ = std::clamp(f, 0.0f, kMaxEngineForce);
}

void HelicopterController::start() {
  if (!body) body = gameObject().getComponentInParent<Rigidbody>();
}

// Pitch follows the forward request and roll the sideways one, each up to
// the tilt angle; with no request the body comes back level. Works on the
// angular velocity, so it does not depend on the body's inertia; the game's
// turning torque about the vertical is left alone but for the air's drag.
void HelicopterController::holdAttitude(Rigidbody& rb, float dt) {
  const Quat now = gameObject().rotation();
  // A positive turn about x dips the nose, so a forward request leans forward. Roll is negated so
  // that a request to the right lowers the right side.
  const float pitch = glm::radians(tiltAngle * std::clamp(moveRequest.y, -1.0f, 1.0f));
  const float roll = -glm::radians(tiltAngle * std::clamp(moveRequest.x, -1.0f, 1.0f));
  const Quat wanted = headingOf(now) * glm::angleAxis(pitch, Vec3(1, 0, 0)) * glm::angleAxis(roll, Vec3(0, 0, 1));

  const Vec3 error = rotationBetween(now, wanted);
  Vec3 w = rb.angularVelocity();
  const Vec3 yaw = kWorldUp * glm::dot(w, kWorldUp);
  const Vec3 tilt = w - yaw;
  // Critically damped: stiffness k^2, damping 2k.
  const float k = std::max(stability, 0.0f);
  // With stability 4 the gains are 16 and 8: a body at rest 0.1 rad off gains 1.6 rad/s each
  // second. The error's vertical part is removed so that levelling never fights the turning.
  // Dividing the yaw, by 1.04 at drag 2 and a 0.02 s step, slows it without ever reversing it.
  w = tilt + (k * k * (error - glm::dot(error, kWorldUp) * kWorldUp) - 2 * k * tilt) * dt +
      yaw / (1 + std::max(yawDrag, 0.0f) * dt);
  rb.setAngularVelocity(w);
}

void HelicopterController::spinRotors(float dt) {
  const float turn = glm::radians(rotorSpeed * engineForce_ * dt);
  if (GameObject* rotor = mainRotor.get())
    rotor->setLocalRotation(rotor->localRotation() * glm::angleAxis(turn, Vec3(0, 1, 0)));
  if (GameObject* rotor = tailRotor.get())
    rotor->setLocalRotation(rotor->localRotation() * glm::angleAxis(turn, Vec3(1, 0, 0)));
}

void HelicopterController::fixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  spinRotors(dt);
  Rigidbody* rb = rigidbody();
  PhysicsBridge* world = PhysicsBridge::of(gameObject());
  if (!rb || !world || rb->isKinematic()) return;

  const Vec3 position = gameObject().position();
  RaycastHit hit;
  onGround_ = world->raycastIgnoring(position, position - kWorldUp * groundCheckDistance, rb, hit);

  const float mass = rb->mass();
  const float weight = mass * glm::length(world->gravity());
  const float lift = hoverEngineForce > 0 ? weight * engineForce_ / hoverEngineForce : 0;
  rb->addForce(gameObject().up() * lift);

  holdAttitude(*rb, dt);

  Vec3 ahead = gameObject().forward();
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
  const Vec3 right = glm::cross(kWorldUp, ahead);
  const Vec2 request = glm::clamp(moveRequest, Vec2(-1), Vec2(1));
  rb->addForce((ahead * (request.y * forwardForce) + right * (request.x * sidewaysForce)) * mass);
  rb->addForce(-rb->velocity() * (std::max(drag, 0.0f) * mass));
}

// The tilt and the air's drag are explicit steps: at the 0.02 s fixed step
// `stability` and `drag` stay below where they would overshoot and grow.
// Lift is the weight times engine force / hoverEngineForce, so a hover
// force of at least 1 keeps it within 80 weights.
DC_REGISTER(HelicopterController, c) {
  using namespace physics_limits;
  using H = HelicopterController;
  c.field("body", &H::body);
  c.field("turnForcePercent", &H::turnForcePercent, Limits::range(0, 100));
  c.field("forwardForce", &H::forwardForce, Limits::range(0, 1e3));  // m/s^2 at full request
  c.field("sidewaysForce", &H::sidewaysForce, Limits::range(0, 1e3));
  c.field("tiltAngle", &H::tiltAngle, Limits::range(0, 90));
  c.field("hoverEngineForce", &H::hoverEngineForce, Limits::range(1, 1e4));
  c.field("mainRotor", &H::mainRotor);
  c.field("tailRotor", &H::tailRotor);
  c.field("stability", &H::stability, Limits::range(0, 25));
  c.field("drag", &H::drag, Limits::range(0, 50));
  c.field("yawDrag", &H::yawDrag, kDrag);
  c.field("groundCheckDistance", &H::groundCheckDistance, kSize);
  c.field("rotorSpeed", &H::rotorSpeed, Limits::range(-1e5, 1e5));
  c.field("moveRequest", &H::moveRequest, kInput);
  c.property("engineForce", &H::engineForce, &H::setEngineForce, Limits::range(0, H::kMaxEngineForce));
  c.method("setEngineForce", &HelicopterController::setEngineForce);
}

}  // namespace dc
