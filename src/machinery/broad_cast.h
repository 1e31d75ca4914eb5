#pragma once
// Two operations for the scene's events, each bringing out one vehicle.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class BroadCast : public Component {
 public:
  static constexpr double kAnimationWait = 2;  // seconds of game time

  Ref<GameObject> OilTruck;
  Ref<GameObject> CarTruck;

  void PlayOilAnimation();
  void PlayCarTruckAnimation();
  // Waits and does nothing else.
  Coroutine PlayAnimation();
};

}  // namespace dc
