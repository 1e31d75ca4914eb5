#pragma once
// The clock of the city's light groups: one green and one yellow length for
// every group. A group's crossing street has red while its own has green or
// yellow, so a full cycle is 2 x (green + yellow).
#include "platform/core/component.h"

namespace dc {

enum class LightState : unsigned char { Green, Yellow, Red };
const char* lightStateName(LightState s) noexcept;  // "green", "yellow", "red"

class TrafficLightManager : public Component {
 public:
  float greenPhase = 25;  // seconds
  float yellowPhase = 5;  // seconds

  float cycle() const noexcept { return 2 * (greenPhase + yellowPhase); }
  // The light of the north-south (or east-west) street of a group whose
  // cycle is shifted by `offset` seconds, at game time `time`.
  LightState stateAt(double time, float offset, bool northSouth) const noexcept;
  // Seconds from `time` until either street's light of that group next
  // changes; 0 when the cycle is empty (it never changes).
  double secondsToChange(double time, float offset) const noexcept;
};

}  // namespace dc
