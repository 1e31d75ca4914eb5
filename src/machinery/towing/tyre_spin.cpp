/*
 * Tests the throttle for the wheels: 0.99 is not full, nor is a null controller.
 */
#include "machinery/towing/tyre_spin.h"

#include "platform/vehicles/car_controller.h"

namespace dc::towing {

bool fullThrottle(const CarController* controller) { return controller && controller->touchThrottle == 1.0f; }

}  // namespace dc::towing
