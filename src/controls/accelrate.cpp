/*
 * Turns pedal events into the car's touchThrottle, 1 from press until release and 0 afterwards.
 * The value is set once per event, and without a driveScript just the log line remains.
 */
#include "controls/accelrate.h"

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void Accelrate::clickStart() {
  Log::write("Accelrate Touch Begin");
  if (CarController* car = driveScript.get()) car->touchThrottle = 1;
}

void Accelrate::clickEnd() {
  Log::write(" Accelrate Touch End");
  if (CarController* car = driveScript.get()) car->touchThrottle = 0;
}

DC_REGISTER(Accelrate, c) {
  c.field("driveScript", &Accelrate::driveScript)
      .method("clickStart", &Accelrate::clickStart)
      .method("clickEnd", &Accelrate::clickEnd);
}

}  // namespace dc
