#pragma once
// The helicopter's flight model. An input layer (the game's own) writes the
// move request, the engine force and turning torques; each physics step the
// controller turns them into lift, tilt and drive forces on the rigid body.
// Lift balances the weight near the middle of the engine range (40 of 80), so
// holding the engine force steady hovers.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class Rigidbody;

class HelicopterController : public Component {
 public:
  static constexpr float kMaxEngineForce = 80;

  // ---- set-up (scene fields)
  Ref<Rigidbody> body;            // the helicopter's rigid body
  float turnForcePercent = 1.3f;  // scales turning torque
  float forwardForce = 10;        // drive per unit of move request, times the mass
  float sidewaysForce = 6;
  float tiltAngle = 15;         // degrees of pitch and roll at full request
  float hoverEngineForce = 40;  // engine force at which lift equals weight
  Ref<GameObject> mainRotor;    // spun by the engine force (optional)
  Ref<GameObject> tailRotor;
  float stability = 4;            // per second: how fast the tilt follows the request
  float drag = 0.6f;              // per second: velocity lost to the air
  float yawDrag = 2;              // per second: turning rate lost to the air
  float groundCheckDistance = 1;  // ray length below the object that counts as ground
  float rotorSpeed = 30;          // rotor degrees a second per unit of engine force

  // ---- inputs
  Vec2 moveRequest{0};  // x sideways, y forward, each -1 .. 1
  float engineForce() const noexcept { return engineForce_; }
  void setEngineForce(float f);  // kept within 0 .. 80

  // ---- readings
  bool isOnGround() const noexcept { return onGround_; }
  Rigidbody* rigidbody() const;

  void start() override;
  void fixedUpdate() override;

 private:
  void holdAttitude(Rigidbody& rb, float dt);
  void spinRotors(float dt);

  float engineForce_ = 0;
  bool onGround_ = true;
};

}  // namespace dc
