/*
 * Works out lights and waiting times from the given time alone, folding it into one cycle, so
 * nothing has to be advanced between calls.
 */
#include "platform/traffic/traffic_light_manager.h"

#include <cmath>

#include "platform/core/registration.h"

namespace dc {

LightState TrafficLightManager::stateAt(double time, float offset, bool northSouth) const noexcept {
  const double full = cycle();
  if (!(full > 0)) return LightState::Green;
  const double half = full / 2;
  // The east-west street runs half a cycle apart. With 25 s green and 5 s yellow, time 30 gives t
  // = 30, red, for north-south and t = 0, green, for east-west.
  double t = std::fmod(time + offset + (northSouth ? 0.0 : half), full);
  // fmod keeps the sign: -10 in a 60 s cycle becomes 50.
  if (t < 0) t += full;
  if (t < greenPhase) return LightState::Green;
  if (t < half) return LightState::Yellow;
  return LightState::Red;
}

// With phases of 25 and 5 s, t = 27 lies before the end at 30, so the answer is 3.
double TrafficLightManager::secondsToChange(double time, float offset) const noexcept {
  const double full = cycle();
  if (!(full > 0)) return 0;
  const double half = full / 2;
  double t = std::fmod(time + offset, full);
  if (t < 0) t += full;
  // The north-south street's green and yellow ends, then the east-west's.
  for (const double end : {static_cast<double>(greenPhase), half, half + greenPhase, full})
    if (t < end) return end - t;
  return 0;  // only where the rounding of fmod lands on `full`
}

const char* lightStateName(LightState s) noexcept {
  switch (s) {
    case LightState::Green:
      return "green";
    case LightState::Yellow:
      return "yellow";
    case LightState::Red:
      return "red";
  }
  return "";
}

DC_REGISTER(TrafficLightManager, c) {
  c.field("greenPhase", &TrafficLightManager::greenPhase, Limits::above(0));
  c.field("yellowPhase", &TrafficLightManager::yellowPhase, Limits::atLeast(0));
}

}  // namespace dc
