/*
 * Keeps a hinge's settings in fields and mirrors them to the physics world while the joint is live
 * there. Setters skip equal values, store the new one and then call `changed`, which does nothing
 * until the joint has a valid id. Enabling adds the hinge and disabling removes it, so settings
 * made earlier wait in the fields.
 */
#include "platform/bodies/hinge_joint.h"

#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
// Call this after the field is written, since the bridge is given the joint itself and not the
// changed value.
void changed(HingeJoint& h) {
  if (!h.physicsId().valid()) return;
  if (auto* w = PhysicsBridge::of(h.gameObject())) w->hingeChanged(h);
}
}  // namespace

Rigidbody* HingeJoint::connectedBody() const noexcept { return connected_.get(); }

void HingeJoint::setConnectedBody(Rigidbody* body) {
  if (connected_.get() == body) return;
  connected_ = body;
  changed(*this);
}

void HingeJoint::setAnchor(const Vec3& a) {
  if (a == anchor_) return;
  anchor_ = a;
  changed(*this);
}

void HingeJoint::setAxis(const Vec3& a) {
  if (a == axis_) return;
  axis_ = a;
  changed(*this);
}

void HingeJoint::setUseLimits(bool on) {
  if (on == useLimits_) return;
  useLimits_ = on;
  changed(*this);
}

// Both bounds are stored before the single notification, so the physics side never sees a new
// minimum paired with an old maximum.
void HingeJoint::setLimits(float minDeg, float maxDeg) {
  if (minDeg == min_ && maxDeg == max_) return;
  min_ = minDeg;
  max_ = maxDeg;
  changed(*this);
}

// A result of 0 can also mean that the joint is not live or has no physics world, so it doesn't
// prove the hinge is at rest.
float HingeJoint::angle() const {
  if (!id_.valid()) return 0;
  auto* w = PhysicsBridge::of(gameObject());
  return w ? w->world().hingeAngle(id_) : 0;
}

void HingeJoint::onEnable() {
  if (auto* w = PhysicsBridge::of(gameObject())) w->addHinge(*this);
}

void HingeJoint::onDisable() {
  // A joint that never got an id has nothing to remove.
  if (!id_.valid()) return;
  if (auto* w = PhysicsBridge::of(gameObject())) w->removeHinge(*this);
}

DC_REGISTER(HingeJoint, c) {
  c.validate([](const HingeJoint& h) -> std::string {
     const Rigidbody* other = h.connectedBody();
     // Compares the objects, not the bodies, because a joint needs two different objects to act
     // between. A null connected body passes this check.
     if (other && &other->gameObject() == &h.gameObject())
       return "a HingeJoint's connectedBody must be on another object";
     return {};
   })
      .field("connectedBody", HingeJoint::connectedBodyField())
      .property("anchor", &HingeJoint::anchor, &HingeJoint::setAnchor, physics_limits::kOffset)
      .property("axis", &HingeJoint::axis, &HingeJoint::setAxis, physics_limits::kOffset)
      .property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits)
      .property("minLimit", &HingeJoint::minLimit, &HingeJoint::setMinLimit, physics_limits::kAngle)
      .property("maxLimit", &HingeJoint::maxLimit, &HingeJoint::setMaxLimit, physics_limits::kAngle);
}

}  // namespace dc
