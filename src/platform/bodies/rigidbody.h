#pragma once
// A rigid body: the physics world moves its object. Its colliders are the
// non-trigger colliders on its object and on descendants that have no body
// of their own.
//
// Every setter reaches the physics body at once when the body is in the world
// (the component is live), and is kept for when it enters. A non-finite value
// (NaN or infinite) is refused with one log line; the body keeps its last
// good state.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace dc {

class Rigidbody : public Component {
 public:
  float mass() const noexcept { return mass_; }
  // Fields from outside keep to physics_limits.h (a mass of 1 g to 1000 t);
  // the world runs a body of mass <= 0 from code as one of 1 g.
  void setMass(float kg);
  bool isKinematic() const noexcept { return kinematic_; }
  // Kinematic: frozen where it is (or moved only by its object's transform),
  // keeping its contacts; dynamic again: resumes with zero velocity.
  void setIsKinematic(bool on);
  bool useGravity() const noexcept { return useGravity_; }
  void setUseGravity(bool on);
  float drag() const noexcept { return drag_; }
  void setDrag(float d);
  float angularDrag() const noexcept { return angularDrag_; }
  void setAngularDrag(float d);
  // In the body's object space. Changing it keeps the pose, the velocity and
  // the contacts; setting an unchanged value costs nothing.
  const Vec3& centerOfMass() const noexcept { return centerOfMass_; }
  void setCenterOfMass(const Vec3& local);
  Vec3 worldCenterOfMass() const;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians a second, world space
  void setAngularVelocity(const Vec3& w);
  // Velocity of a world point moving with the body.
  Vec3 getPointVelocity(const Vec3& worldPoint) const;

  void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& localT, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // Moves the body (and its object) to a pose at once, keeping its velocity.
  void teleport(const Vec3& position, const Quat& rotation);

  // Where the fall-back puts it (PhysicsBridge::setFallLimit): its object's
  // pose in the first physics step it took part in.
  bool hasStartPose() const noexcept { return hasStart_; }
  const Vec3& startPosition() const noexcept { return startPosition_; }
  const Quat& startRotation() const noexcept { return startRotation_; }

  // Its body in the physics world while live, else none.
  BodyId physicsId() const noexcept { return id_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsBridge;
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vec3 centerOfMass_{0};
  Vec3 velocity_{0};         // kept while the body is out of the world
  Vec3 angularVelocity_{0};  // kept while the body is out of the world
  Vec3 startPosition_{0};
  Quat startRotation_{1, 0, 0, 0};
  bool hasStart_ = false;
  BodyId id_;
};

}  // namespace dc
