/*
 * Turns its wheel one step per frame at full throttle, about the local X axis instead of Z; no
 * controller means no turn.
 */
#include "machinery/towing/towing_tyre_suv.h"

#include "machinery/towing/tyre_spin.h"
#include "platform/core/registration.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

void TowingTyre_Suv::update() {
  if (towing::fullThrottle(drive_Controller.get())) towing::spin(gameObject(), towing::kX, kStepDegrees);
}

DC_REGISTER(TowingTyre_Suv, c) { c.field("drive_Controller", &TowingTyre_Suv::drive_Controller); }

}  // namespace dc
