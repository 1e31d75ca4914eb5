#pragma once
// A beacon: two lights that flash together, on for a second and off for a
// second, from one second after the component starts.
#include "platform/core/component.h"

namespace dc {

class TruckLights : public Component {
 public:
  static constexpr double kPeriod = 1;  // seconds between toggles

  Ref<GameObject> lightOne;
  Ref<GameObject> lightTwo;

  void start() override;
  // Both lights off when both are on; otherwise both on.
  void Blink();
};

}  // namespace dc
