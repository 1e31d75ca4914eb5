/*
 * Holds a body's settings and passes changes on to the physics world while the body is live in it.
 * Setters that take numbers refuse non-finite input through accept, and a stored setting reaches
 * the bridge only if liveWorld finds one. Velocities have two homes, the world's body while live
 * and the component's own fields otherwise, and getters and setters pick between them by the same
 * test. Enabling adds the body to the bridge; disabling removes it.
 */
#include "platform/bodies/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/physics_limits.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {

// One log line for a refused value; true when the value may be used.
template <class V>
bool accept(const Rigidbody& rb, const char* what, const V& v) {
  if (isFinite(v)) return true;
  Log::write("Rigidbody: non-finite " + std::string(what) + " refused on " + rb.gameObject().path());
  return false;
}

PhysicsBridge* liveWorld(const Rigidbody& rb) {
  // Null unless three things hold: the id is valid, the object has a bridge, and the bridge's
  // world still counts the id as live. The last test catches an id that has outlived its body.
  if (!rb.physicsId().valid()) return nullptr;
  PhysicsBridge* w = PhysicsBridge::of(rb.gameObject());
  return w && w->world().isLive(rb.physicsId()) ? w : nullptr;
}

}  // namespace

void Rigidbody::setMass(float kg) {
  // An unchanged mass returns early, so bodyChanged runs only for a real change.
  if (!accept(*this, "mass", kg) || kg == mass_) return;
  mass_ = kg;
  if (auto* w = liveWorld(*this)) w->bodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (auto* w = liveWorld(*this)) w->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (auto* w = liveWorld(*this)) w->bodyChanged(*this);
}

void Rigidbody::setDrag(float d) {
  if (!accept(*this, "drag", d)) return;
  // Negative drag is clamped, not refused: -0.5 is stored as 0.
  drag_ = d < 0 ? 0 : d;
  if (auto* w = liveWorld(*this)) w->dragChanged(*this);
}

void Rigidbody::setAngularDrag(float d) {
  if (!accept(*this, "angular drag", d)) return;
  angularDrag_ = d < 0 ? 0 : d;
  if (auto* w = liveWorld(*this)) w->dragChanged(*this);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  if (local == centerOfMass_ || !accept(*this, "centre of mass", local)) return;
  centerOfMass_ = local;
  if (auto* w = liveWorld(*this)) w->bodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (auto* w = liveWorld(*this)) return w->world().worldCenterOfMass(id_);
  // Out of the world the centre comes from the object's own transform, so it follows moves made
  // there.
  return gameObject().transformPoint(centerOfMass_);
}

Vec3 Rigidbody::velocity() const {
  if (auto* w = liveWorld(*this)) return w->world().velocity(id_);
  return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (!accept(*this, "velocity", v)) return;
  // While live, velocity_ is left as it was; velocity() then reads the world and not the field.
  if (auto* w = liveWorld(*this))
    w->world().setVelocity(id_, v);
  else
    velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
  if (auto* w = liveWorld(*this)) return w->world().angularVelocity(id_);
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& v) {
  if (!accept(*this, "angular velocity", v)) return;
  if (auto* w = liveWorld(*this))
    w->world().setAngularVelocity(id_, v);
  else
    angularVelocity_ = v;
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
  if (auto* w = liveWorld(*this)) return w->world().pointVelocity(id_, worldPoint);
  // Linear velocity plus spin cross arm: with no linear velocity and a spin of (0, 1, 0), a point
  // 2 m along +x from the centre of mass moves at (0, 0, -2).
  return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  if (!accept(*this, "force", f)) return;
  // A force has no field to wait in: out of the world it is dropped, unlike a velocity.
  if (auto* w = liveWorld(*this)) w->world().applyForce(id_, f, mode);
}

void Rigidbody::addRelativeForce(const Vec3& localF, ForceMode mode) {
  addForce(gameObject().transformDirection(localF), mode);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (!accept(*this, "torque", t)) return;
  if (auto* w = liveWorld(*this)) w->world().applyTorque(id_, t, mode);
}

void Rigidbody::addRelativeTorque(const Vec3& localT, ForceMode mode) {
  addTorque(gameObject().transformDirection(localT), mode);
}

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  if (!accept(*this, "force", f) || !accept(*this, "force position", worldPoint)) return;
  if (auto* w = liveWorld(*this)) w->world().applyForceAtPosition(id_, f, worldPoint, mode);
}

void Rigidbody::teleport(const Vec3& position, const Quat& rotation) {
  // Both values are checked before either is used, so a bad rotation cannot leave the move half
  // done.
  if (!accept(*this, "position", position) || !accept(*this, "rotation", rotation)) return;
  if (auto* w = liveWorld(*this)) {
    w->teleport(*this, position, rotation);
    return;
  }
  gameObject().setPosition(position);
  gameObject().setRotation(rotation);
}

void Rigidbody::onEnable() {
  if (auto* w = PhysicsBridge::of(gameObject())) w->addBody(*this);
}

void Rigidbody::onDisable() {
  // Going through liveWorld makes this a no-op for a body that never entered the world.
  if (auto* w = liveWorld(*this)) w->removeBody(*this);
}

// A kinematic body's mass is limited too: it is the mass the body has once
// it turns dynamic.
DC_REGISTER(Rigidbody, c) {
  using namespace physics_limits;
  // The limits bind values from outside only: a drag of -1 is out of range here, while setDrag
  // called from code turns it into 0.
  c.property("mass", &Rigidbody::mass, &Rigidbody::setMass, kMass)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag, kDrag)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag, kDrag)
      .property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass, kOffset)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity, kVelocity)
      .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity, kSpin)
      .method("setMass", &Rigidbody::setMass, kMass)
      .method("setIsKinematic", &Rigidbody::setIsKinematic)
      .method("setUseGravity", &Rigidbody::setUseGravity)
      .method("setDrag", &Rigidbody::setDrag, kDrag)
      .method("setAngularDrag", &Rigidbody::setAngularDrag, kDrag);
}

}  // namespace dc
