#pragma once
// The trigger volume of a garbage bucket standing in the street: when the
// second garbage truck backs up to it, the truck is frozen, its rear door
// opens, the back jack and the pick-up button come up, and the trigger spends
// itself.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class CollideWithTruck : public Component {
 public:
  Ref<GameObject> messageDialog;
  Ref<GameObject> backDoor;  // its child 0 carries the door-opening clip
  Ref<GameObject> backJack;
  Ref<GameObject> garbageCamera;
  Ref<GameObject> truckControlls;
  Ref<GameObject> pickUpButton;
  Ref<GameObject> truck;  // kept for the scene; the truck is the one that entered

  void onTriggerEnter(Collider& other) override;

 private:
  void dock(Collider& truckHull);
};

}  // namespace dc
