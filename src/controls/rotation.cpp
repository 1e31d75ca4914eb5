/*
 * Lays out the wheel with no added size and passes its turn on: a total of 90 with a divider of 45
 * gives 2.
 */
#include "controls/rotation.h"

#include "platform/core/registration.h"

namespace dc {

void Rotation::start() { layOut(kTop, 0); }

void Rotation::applySteering() {
  CarController* car = driveScript.get();
  if (!car || car->steeringDivider == 0) return;
  car->touchSteering = total / car->steeringDivider;
}

DC_REGISTER(Rotation, c) { c.base<SteeringDial>().field("driveScript", &Rotation::driveScript); }

}  // namespace dc
