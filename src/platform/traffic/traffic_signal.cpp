/*
 * Looks for a missing group once at start, then reads the light in every late update and passes it
 * to show(), which touches the lamps only on a change; without a group the light is green.
 */
#include "platform/traffic/traffic_signal.h"

#include "platform/core/registration.h"
#include "platform/traffic/traffic_light_group.h"

namespace dc {

void TrafficSignal::start() {
  if (!group) group = gameObject().getComponentInParent<TrafficLightGroup>();
}

void TrafficSignal::lateUpdate() {
  const TrafficLightGroup* g = group.get();
  show(g ? g->state(northSouth) : LightState::Green);
}

// Lamps change only when the light does.
void TrafficSignal::show(LightState state) {
  // state_ starts as Green, so without shown_ a first green would leave the lamps as they were.
  if (shown_ && state == state_) return;
  shown_ = true;
  state_ = state;
  if (GameObject* lamp = red.get()) lamp->setActive(state == LightState::Red);
  if (GameObject* lamp = yellow.get()) lamp->setActive(state == LightState::Yellow);
  if (GameObject* lamp = green.get()) lamp->setActive(state == LightState::Green);
}

DC_REGISTER(TrafficSignal, c) {
  c.field("group", &TrafficSignal::group);
  c.field("northSouth", &TrafficSignal::northSouth);
  c.field("red", &TrafficSignal::red);
  c.field("yellow", &TrafficSignal::yellow);
  c.field("green", &TrafficSignal::green);
}

}  // namespace dc
