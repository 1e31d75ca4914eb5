#pragma once
// The trigger volume of a garbage drum standing in the street: when the first
// garbage truck's front reaches it, the truck is frozen, the close job camera
// and the lifter controls come up, and the trigger spends itself.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class DrumCollisionWithTruck : public Component {
 public:
  Ref<GameObject> garbageCamera;
  Ref<GameObject> mainCamera;
  Ref<GameObject> truckControls;
  std::vector<Ref<GameObject>> liftControls;  // element 0: the lifter panel with the pick-up button
  Ref<GameObject> truck;
  Ref<GameObject> dummyDrum;

  void onTriggerEnter(Collider& other) override;

 private:
  void dock();
};

}  // namespace dc
