/*
 * Sets the car's touchThrottle to -1 on press and 0 on release. Accelrate writes the same field,
 * so on a shared car the latest event of either pedal wins.
 */
#include "controls/apply_break.h"

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

// The pedals share their log lines.
void ApplyBreak::clickStart() {
  Log::write("Accelrate Touch Begin");
  if (CarController* car = driveScript.get()) car->touchThrottle = -1;
}

void ApplyBreak::clickEnd() {
  Log::write(" Accelrate Touch End");
  if (CarController* car = driveScript.get()) car->touchThrottle = 0;
}

DC_REGISTER(ApplyBreak, c) {
  c.field("driveScript", &ApplyBreak::driveScript)
      .method("clickStart", &ApplyBreak::clickStart)
      .method("clickEnd", &ApplyBreak::clickEnd);
}

}  // namespace dc
