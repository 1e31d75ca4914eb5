#pragma once
// The lights of one junction: its north-south street and its east-west
// street take turns, on the manager's clock shifted by `offset`.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/traffic/traffic_light_manager.h"

namespace dc {

class TrafficLightGroup : public Component {
 public:
  Ref<TrafficLightManager> manager;
  float offset = 0;  // seconds added to game time before the cycle is read

  // The light now; green when the group has no manager.
  LightState state(bool northSouth) const;
  // Seconds until either street's light changes; 0 when the group has no
  // manager (its lights never change).
  double timeLeft() const;
};

}  // namespace dc
