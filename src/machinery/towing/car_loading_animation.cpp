/*
 * Drives a car by script, reapplying a centre of mass to its rigid body and a torque to its listed
 * wheels every frame.
 */
#include "machinery/towing/car_loading_animation.h"

#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void CarLoadingAnimation::update() {
  if (Rigidbody* body = getComponent<Rigidbody>()) body->setCenterOfMass(centerOfMass);
  // Empty references and objects without a wheel collider are passed over. Each wheel found gets
  // the full enginePower, not a share of it.
  for (const Ref<GameObject>& ref : colliders)
    if (GameObject* g = ref.get())
      if (auto* wheel = g->getComponent<WheelCollider>()) wheel->setMotorTorque(enginePower);
}

DC_REGISTER(CarLoadingAnimation, c) {
  c.field("colliders", &CarLoadingAnimation::colliders)
      .field("enginePower", &CarLoadingAnimation::enginePower, physics_limits::kSignedTorque)
      .field("centerOfMass", &CarLoadingAnimation::centerOfMass, physics_limits::kOffset)
      .field("Car", &CarLoadingAnimation::Car);
}

}  // namespace dc
