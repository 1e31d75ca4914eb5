/*
 * Counts time down by the frame time and deactivates the object at zero; onDisable() then puts
 * back the lifetime that start() saved.
 */
#include "world/t_imed_destruction.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

void TImedDestruction::start() { originalTime = time; }

void TImedDestruction::update() {
  time -= Time::deltaTime();
  if (time <= 0) gameObject().setActive(false);
}

void TImedDestruction::onDisable() { time = originalTime; }

DC_REGISTER(TImedDestruction, c) {
  c.field("time", &TImedDestruction::time);
  c.field("originalTime", &TImedDestruction::originalTime);
}

}  // namespace dc
