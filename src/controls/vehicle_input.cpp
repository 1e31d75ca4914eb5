/*
 * Turns stored button commands into part rotations. The button methods only record a command;
 * update applies it frame by frame, and a part's local rotation is written only when its angle has
 * changed.
 */
#include "controls/vehicle_input.h"

#include "platform/core/registration.h"

namespace dc {

void VehicleInput::start() {
  lifter_rotation = 0;
  liver_rotation = 0;
}

// The limit is tested before the move, so a lifter at 49 steps to 50 and then holds there. Any
// command other than -1 or 1 leaves the angle alone and returns false, which is how a released
// button stops the part.
bool VehicleInput::step(int command, float& angle, float top, float bottom) {
  if (command == -1 && angle < top) {
    angle += 1;
    return true;
  }
  if (command == 1 && angle > bottom) {
    angle -= 1;
    return true;
  }
  return false;
}

void VehicleInput::update() {
  if (step(lifter_up_down, lifter_rotation, kLifterTop, kLifterBottom))
    if (GameObject* g = lifter.get()) g->setLocalEulerAngles(Vec3(lifter_rotation, 0, 0));
  if (step(liver_forward_back, liver_rotation, kLiverTop, kLiverBottom))
    if (GameObject* g = liver.get()) g->setLocalEulerAngles(Vec3(liver_rotation, 0, 0));
}

DC_REGISTER(VehicleInput, c) {
  c.field("lifter_up_down", &VehicleInput::lifter_up_down)
      .field("liver_forward_back", &VehicleInput::liver_forward_back)
      .field("lifter_rotation", &VehicleInput::lifter_rotation)
      .field("liver_rotation", &VehicleInput::liver_rotation)
      .field("lifter", &VehicleInput::lifter)
      .field("liver", &VehicleInput::liver)
      .field("truckControls", &VehicleInput::truckControls)
      .field("truckLiftControls", &VehicleInput::truckLiftControls)
      .field("garbagePickGamera", &VehicleInput::garbagePickGamera)
      .field("truck", &VehicleInput::truck)
      .method("Lifter", &VehicleInput::Lifter)
      .method("Liver", &VehicleInput::Liver);
}

}  // namespace dc
