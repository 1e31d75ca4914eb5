#pragma once
// A signal head at a junction: shows its street's light of the junction's
// group by lighting one of its three lamps (the lamp objects are active or
// not). Visual only; the traffic reads the group itself.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/traffic/traffic_light_manager.h"

namespace dc {

class TrafficLightGroup;

class TrafficSignal : public Component {
 public:
  Ref<TrafficLightGroup> group;  // when unset, the group on this object or a parent
  bool northSouth = true;        // which street's light it shows
  Ref<GameObject> red;
  Ref<GameObject> yellow;
  Ref<GameObject> green;

  void start() override;
  void lateUpdate() override;

 private:
  void show(LightState state);
  bool shown_ = false;
  LightState state_ = LightState::Green;
};

}  // namespace dc
