#pragma once
// A wheel of our own: a ray (or shape cast) along the suspension, run by the
// vehicle solver of its rigid body in the physics world's pre-step (the
// bridge gives the world its set-up, inputs and mount before each step and
// reads its state back after). The wheel
// hangs from its object's position (plus `center`), pointing down its
// object's -y; it rolls along its object's +z and steers about +y.
//
// Units: metres, kilograms, newton-metres, degrees.
#include <cstdint>

#include "platform/bodies/physics_limits.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_ids.h"

namespace dc {

class Collider;
class Rigidbody;
struct FrictionCurve;

// Friction from slip: rises from 0 to the extremum, falls to the asymptote,
// then stays; every value is multiplied by `stiffness`.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  float evaluate(float slip) const noexcept;  // |slip| -> friction coefficient
  FrictionCurve curve() const noexcept;       // the physics world's copy

  template <class V>
  void visitFields(V&& v) {
    using physics_limits::kFriction;
    v("extremumSlip", extremumSlip, kFriction);
    v("extremumValue", extremumValue, kFriction);
    v("asymptoteSlip", asymptoteSlip, kFriction);
    v("asymptoteValue", asymptoteValue, kFriction);
    v("stiffness", stiffness, kFriction);
  }
};

// Suspension: newtons per metre, newton-seconds per metre, and the rest point
// as a fraction of the suspension distance (0 fully out, 1 fully in).
struct JointSpring {
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;

  template <class V>
  void visitFields(V&& v) {
    v("spring", spring, physics_limits::kSpring);
    v("damper", damper, physics_limits::kSpring);
    v("targetPosition", targetPosition, physics_limits::kFraction);
  }
};

struct WheelHit {
  Ref<Collider> collider;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  Vec3 forwardDir{0, 0, 1};
  Vec3 sidewaysDir{1, 0, 0};
  float force = 0;  // suspension force, newtons
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

class WheelCollider : public Component {
 public:
  // ---- set-up (scene fields)
  float radius = 0.5f;              // metres, at least a millimetre (physics_limits.h)
  float suspensionDistance = 0.3f;  // metres, at least a millimetre
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  float mass = 20;                 // kg, for the wheel's spin inertia
  float wheelDampingRate = 0.25f;  // spin damping
  Vec3 center{0};                  // in the object's space

  // ---- inputs; a non-finite value is refused with one log line
  float motorTorque() const noexcept { return motorTorque_; }
  void setMotorTorque(float nm);
  float brakeTorque() const noexcept { return brakeTorque_; }
  void setBrakeTorque(float nm);  // >= 0
  float steerAngle() const noexcept { return steerAngle_; }
  void setSteerAngle(float degrees);

  // ---- state, as of the last physics step
  float rpm() const noexcept { return rpm_; }
  bool isGrounded() const noexcept { return grounded_; }
  bool getGroundHit(WheelHit& out) const;
  // World pose of the wheel's centre: suspension travel, steering and spin.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // Puts a rendered wheel at that pose (not an object that carries this
  // collider: that would move the wheel's own mount).
  void placeVisual(GameObject& visual) const;
  float compression() const noexcept { return compression_; }  // 0 .. 1
  float spin() const noexcept { return spin_; }                // radians a second
  // Stops the wheel at once (its vehicle was put back at rest).
  void stopSpin() noexcept { spin_ = rpm_ = 0; }

  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsBridge;
  float motorTorque_ = 0, brakeTorque_ = 0, steerAngle_ = 0;
  float rpm_ = 0, spin_ = 0, spinAngle_ = 0, compression_ = 0, travel_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  WheelId id_;
};

}  // namespace dc
