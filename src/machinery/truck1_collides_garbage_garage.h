#pragma once
// The first garbage truck's dumping bay at the garbage yard: when the truck's
// rear reaches it, the truck is frozen in the bay pose, the dump camera and
// the dump button come up, and the career task counts as done. In career mode
// the bay serves once a level; in free mode it re-arms after a while.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class Truck1CollidesGarbageGarage : public Component {
 public:
  static constexpr double kRearmWait = 15;  // seconds of game time the bay stays shut after a docking

  Ref<GameObject> truckObject;
  Ref<GameObject> truckControls;
  Ref<GameObject> truckTransform;  // the bay pose
  Ref<GameObject> truckDumpButton;
  Ref<GameObject> garbageDumpCamera;
  Ref<GameObject> truckMainCamera;

  void onTriggerEnter(Collider& other) override;

 private:
  void dock();
  Coroutine rearm();
};

}  // namespace dc
