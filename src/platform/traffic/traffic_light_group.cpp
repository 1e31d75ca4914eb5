/*
 * Answers for one junction by passing game time and the group's offset to the manager, which works
 * out the cycle, so the group itself keeps no running state.
 */
#include "platform/traffic/traffic_light_group.h"

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

LightState TrafficLightGroup::state(bool northSouth) const {
  const TrafficLightManager* m = manager.get();
  return m ? m->stateAt(Time::time(), offset, northSouth) : LightState::Green;
}

double TrafficLightGroup::timeLeft() const {
  const TrafficLightManager* m = manager.get();
  return m ? m->secondsToChange(Time::time(), offset) : 0.0;
}

DC_REGISTER(TrafficLightGroup, c) {
  c.field("manager", &TrafficLightGroup::manager);
  c.field("offset", &TrafficLightGroup::offset);
}

}  // namespace dc
