#pragma once
// A hinge between the rigid body on this object and a connected body (none:
// the world). The connected body may change at run time; the joint is
// rebuilt for it. A hinge whose connected body is on its own object is
// refused when a scene is loaded.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_ids.h"

namespace dc {

class Rigidbody;

class HingeJoint : public Component {
 public:
  Rigidbody* connectedBody() const noexcept;
  void setConnectedBody(Rigidbody* body);
  const Ref<Rigidbody>& connectedBodyRef() const noexcept { return connected_; }
  void setConnectedBodyRef(const Ref<Rigidbody>& body) { setConnectedBody(body.get()); }

  // Pivot and axis in this object's space.
  const Vec3& anchor() const noexcept { return anchor_; }
  void setAnchor(const Vec3& a);
  const Vec3& axis() const noexcept { return axis_; }
  void setAxis(const Vec3& a);
  bool useLimits() const noexcept { return useLimits_; }
  void setUseLimits(bool on);
  float minLimit() const noexcept { return min_; }  // degrees
  float maxLimit() const noexcept { return max_; }
  void setLimits(float minDeg, float maxDeg);
  void setMinLimit(float deg) { setLimits(deg, max_); }
  void setMaxLimit(float deg) { setLimits(min_, deg); }

  float angle() const;  // degrees, current hinge angle

  // Its hinge in the physics world while live, else none.
  HingeId physicsId() const noexcept { return id_; }
  // The member a scene's "connectedBody" is read into (object paths resolve
  // after the whole scene is read, so it is bound as a field).
  static Ref<Rigidbody> HingeJoint::*connectedBodyField() noexcept { return &HingeJoint::connected_; }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsBridge;
  Ref<Rigidbody> connected_;
  Vec3 anchor_{0};
  Vec3 axis_{1, 0, 0};
  bool useLimits_ = false;
  float min_ = -180, max_ = 180;
  HingeId id_;
};

}  // namespace dc
