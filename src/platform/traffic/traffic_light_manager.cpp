#include "platform/traffic/traffic_light_manager.h"

#include <cmath>

#include "platform/core/registration.h"

namespace dc {

LightState TrafficLightManager::stateAt(double time, float offset, bool northSouth) const noexcept {
  const double full = cycle();
  if (!(full > 0)) return LightState::Green;
  const double half = full / 2;
  double t = std::fmod(time + offset + (northSouth ? 0.0 : half), full);
  if (t < 0) t += full;
  if (t < greenPhase) return LightState::Green;
  if (t < half) return LightState::Yellow;
  return LightState::Red;
}

DC_REGISTER(TrafficLightManager, c) {
  c.field("greenPhase", &TrafficLightManager::greenPhase, Limits::above(0));
  c.field("yellowPhase", &TrafficLightManager::yellowPhase, Limits::atLeast(0));
}

}  // namespace dc
