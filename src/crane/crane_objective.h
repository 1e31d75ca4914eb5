#pragma once
// The place where a crane job is done. When the scene activates it, it puts
// the driving vehicle and its controls away, shows the crane controls and the
// chosen model, and hands that model to the controls. The crane reports the
// job done through ObjectiveCompleted().
#include "career/level_object.h"
#include "platform/core/object.h"

namespace dc {

class RotationControlScript;

class CraneObjective : public LevelObject {
 public:
  Ref<GameObject> snowTruck;  // the vehicle put away while the crane works
  Ref<RotationControlScript> rcs;
  bool isdiggerCrane = true;  // true: the digger; false: the lifter
  Ref<GameObject> digger;
  Ref<GameObject> lifter;
  Ref<GameObject> oldControls;    // hidden while the crane works
  Ref<GameObject> craneControls;  // shown while the crane works

  void start() override;
  void ObjectiveCompleted() { LevelObject::ObjectiveCompleted(); }
};

}  // namespace dc
