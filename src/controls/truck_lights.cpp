/*
 * A repeating timer calls Blink(), which gives both lights one common state, so a mismatched pair
 * is lit together at the next tick.
 */
#include "controls/truck_lights.h"

#include "platform/core/registration.h"

namespace dc {

void TruckLights::start() { invokeRepeating("Blink", kPeriod, kPeriod); }

void TruckLights::Blink() {
  GameObject* one = lightOne.get();
  GameObject* two = lightTwo.get();
  // If either light is missing, the other is left as it is.
  if (!one || !two) return;
  const bool on = !(one->activeSelf() && two->activeSelf());
  one->setActive(on);
  two->setActive(on);
}

DC_REGISTER(TruckLights, c) {
  c.field("lightOne", &TruckLights::lightOne)
      .field("lightTwo", &TruckLights::lightTwo)
      .method("Blink", &TruckLights::Blink);
}

}  // namespace dc
