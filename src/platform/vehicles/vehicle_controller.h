#pragma once
// The vehicle controller: turns four inputs (steer, throttle, brake,
// handbrake) into wheel torques and steering on the vehicle's wheel
// colliders, each physics step. An input component (the game's own) writes
// the inputs. Throttle is signed: negative drives backwards.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class Rigidbody;
class WheelCollider;

class VehicleController : public Component {
 public:
  // One wheel of the vehicle and what it does.
  struct Wheel {
    Ref<WheelCollider> collider;
    Ref<GameObject> visual;  // the rendered wheel, placed at the collider's pose (optional)
    bool steer = false;
    bool drive = false;
    bool handbrake = false;

    template <class V>
    void visitFields(V&& v) {
      v("collider", collider);
      v("visual", visual);
      v("steer", steer);
      v("drive", drive);
      v("handbrake", handbrake);
    }
  };

  // ---- set-up (scene fields)
  std::vector<Wheel> wheels;
  float maxSteerAngle = 30;      // degrees at full steer input
  float maxMotorTorque = 2000;   // per driven wheel at full throttle, newton-metres
  float maxBrakeTorque = 4000;   // per wheel at full brake
  float handbrakeTorque = 8000;  // per handbrake wheel
  float maxSpeed = 65;           // km/h: the drive torque fades to nothing here
  float maxReverseSpeed = 20;    // km/h
  float steerSpeed = 120;        // degrees a second toward the wanted angle
  Vec3 centerOfMass{0, 0, 0};    // written to the body when the controller starts

  // ---- inputs, read in the next physics step
  void setInput(float steer, float throttle, float brake, float handbrake) noexcept;
  float steerInput() const noexcept { return steer_; }
  float throttleInput() const noexcept { return throttle_; }
  float brakeInput() const noexcept { return brake_; }
  float handbrakeInput() const noexcept { return handbrake_; }

  // Signed speed along the vehicle's forward axis, metres a second.
  float speed() const;
  // Puts the vehicle back at its last safe pose (on its wheels, upright, at
  // rest) and clears its velocity.
  void reset();

  Rigidbody* rigidbody() const;

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;  // places the visual wheels

 private:
  float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
  float steerAngle_ = 0;
  Vec3 safePosition_{0};
  Quat safeRotation_{1, 0, 0, 0};
  bool hasSafePose_ = false;
};

}  // namespace dc
