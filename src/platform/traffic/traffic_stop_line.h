#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/traffic/traffic_light_group.h"

namespace dc {

// A waypoint where a route meets a junction: a car stops with its front at
// this point unless the light of its street is green.
class TrafficStopLine : public Component {
 public:
  Ref<TrafficLightGroup> group;
  bool northSouth = true;  // which of the group's streets the route arrives on

  LightState state() const;
};

}  // namespace dc
