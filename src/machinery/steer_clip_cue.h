#pragma once
// Hands a vehicle's steering and gear to a figure's clips each frame, so the
// figure moves for every control set (touch wheel, arrows, keys alike): a
// steer input past the dead zone asks for the steer clip, reversing for the
// reverse clip, anything else for the idle clip.
//
// The figure sways to the outside of a turn: a right turn (positive steer
// input) is handed on as a sway to the left (a negative angle), which picks
// "DriveLeft", the clip the keyboard's right key picks too.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class BikeAnimationController;
class VehicleController;

class SteerClipCue : public Component {
 public:
  Ref<VehicleController> vehicle;
  Ref<BikeAnimationController> rider;
  float deadZone = 0.05f;     // steer input (-1 .. 1) taken as straight ahead
  float reverseSpeed = 0.5f;  // metres a second backwards that count as reversing
  float swayAngle = 30;       // degrees handed on at full steer input

  void update() override;
};

}  // namespace dc
