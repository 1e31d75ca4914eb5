#pragma once
// The second garbage truck's second trigger at the garbage yard, where the
// rear door gets to once the body is tipped far enough: the truck settles, is
// handed back, and a while later the yard re-arms (and, in career mode, the
// dump counts as done).
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class GarbageGarageCollider1 : public Component {
 public:
  static constexpr double kSettleWait = 5;  // seconds of game time until the truck is released
  static constexpr double kRearmWait = 5;   // then until the yard is armed again

  Ref<GameObject> truckObject;
  Ref<GameObject> backDoor;
  Ref<GameObject> truckBack;  // the tipping body
  Ref<GameObject> truckControls;
  Ref<GameObject> dumpButton;
  Ref<GameObject> garbageCamera;
  Ref<GameObject> cube;  // the first trigger, re-armed with this one
  // Kept for the scene; not read.
  Ref<GameObject> colliderCube;
  Ref<GameObject> colliderCube1;

  void onTriggerEnter(Collider& other) override;

 private:
  Coroutine releaseTruck();
  Coroutine rearmYard();
};

}  // namespace dc
