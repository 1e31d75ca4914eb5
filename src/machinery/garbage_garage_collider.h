#pragma once
// The second garbage truck's first trigger at the garbage yard: when the
// truck's rear door reaches it, the truck is frozen, the door opens, and the
// hold-to-tip dump button comes up with the dump camera. The trigger spends
// itself until the second trigger re-arms it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class GarbageGarageCollider : public Component {
 public:
  Ref<GameObject> messageDialog;
  Ref<GameObject> truckObject;
  Ref<GameObject> backDoor;  // its default clip opens the door
  Ref<GameObject> truckControls;
  Ref<GameObject> dumpButton;
  Ref<GameObject> garbageCamera;
  // Kept for the scene; not read.
  Ref<GameObject> colliderCube;
  Ref<GameObject> colliderCube1;
  Vec3 truckPosition{0};

  void onTriggerEnter(Collider& other) override;

 private:
  void dock();
};

}  // namespace dc
