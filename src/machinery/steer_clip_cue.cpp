/*
 * Picks one of three rider clips per frame from the vehicle's steer input and speed, with steering
 * taking precedence over reversing.
 */
#include "machinery/steer_clip_cue.h"

#include <cmath>

#include "machinery/bike_animation_controller.h"
#include "platform/core/registration.h"
#include "platform/vehicles/vehicle_controller.h"

namespace dc {

void SteerClipCue::update() {
  const VehicleController* v = vehicle.get();
  BikeAnimationController* r = rider.get();
  if (!v || !r) return;
  const float steer = v->steerInput();
  // With the defaults, a steer of 0.5 hands on -15 degrees, even while backing up; at exactly 0.05
  // the speed decides.
  if (std::abs(steer) > deadZone)
    r->animateSteer(-steer * swayAngle, 0);
  else if (v->speed() < -reverseSpeed)
    r->animateReverse();
  else
    r->animateIdel();
}

DC_REGISTER(SteerClipCue, c) {
  c.field("vehicle", &SteerClipCue::vehicle)
      .field("rider", &SteerClipCue::rider)
      .field("deadZone", &SteerClipCue::deadZone)
      .field("reverseSpeed", &SteerClipCue::reverseSpeed)
      .field("swayAngle", &SteerClipCue::swayAngle);
}

}  // namespace dc
