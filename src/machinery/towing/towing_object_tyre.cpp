/*
 * Checks the watched controller each frame and turns this wheel one step at full throttle; with no
 * controller set, the wheel stays still.
 */
#include "machinery/towing/towing_object_tyre.h"

#include "machinery/towing/tyre_spin.h"
#include "platform/core/registration.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

void Towing_Object_Tyre::update() {
  if (towing::fullThrottle(drive_Controller.get())) towing::spin(gameObject(), towing::kZ, kStepDegrees);
}

DC_REGISTER(Towing_Object_Tyre, c) { c.field("drive_Controller", &Towing_Object_Tyre::drive_Controller); }

}  // namespace dc
