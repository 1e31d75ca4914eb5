#pragma once
// A trigger that swaps one tow set-up for the next a while after a collider
// with `ObjectTag` enters it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class SecondTowAnimation : public Component {
 public:
  static constexpr double kSwapWait = 3;  // seconds of game time

  std::string ObjectTag = "Default";
  Ref<GameObject> PreviousTruck_Tow;
  Ref<GameObject> Previous_Towing_Object;
  Ref<GameObject> Previous_Tow_truck_2d;
  Ref<GameObject> NextTruck_Tow;
  Ref<GameObject> NextTowing_Object;

  void onTriggerEnter(Collider& other) override;

 private:
  Coroutine swapSetUp();
};

}  // namespace dc
