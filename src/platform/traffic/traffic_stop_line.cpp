/*
 * Passes on its group's light for the street the route arrives on, and gives green without a
 * group.
 */
#include "platform/traffic/traffic_stop_line.h"

#include "platform/core/registration.h"

namespace dc {

LightState TrafficStopLine::state() const {
  const TrafficLightGroup* g = group.get();
  return g ? g->state(northSouth) : LightState::Green;
}

DC_REGISTER(TrafficStopLine, c) {
  c.field("group", &TrafficStopLine::group);
  c.field("northSouth", &TrafficStopLine::northSouth);
}

}  // namespace dc
