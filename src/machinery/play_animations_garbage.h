#pragma once
// The bucket lift played as a cut-scene: when its object starts, the lift
// plays under its own camera with the truck frozen; StopGarbage, called at the
// cut-scene's end, hands the truck back, or ends the level when there is no
// next objective.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class PlayAnimations_Garbage : public Component {
 public:
  static constexpr float kJackStowed = 279;  // degrees about x

  Ref<GameObject> AnimationObject1;  // the back jack; may be empty
  Ref<GameObject> AnimationObject2;  // its default clip is the lift
  Ref<GameObject> AnimationCam;
  Ref<GameObject> BucketGarbage;  // may be empty
  Ref<GameObject> GarbageTruck;
  Ref<GameObject> BlackPartTruck;  // the rear door
  Ref<GameObject> HudCam;
  Ref<GameObject> NextTarget;  // may be empty: the lift then ends the level
  Vec3 OldPosi{0};             // kept for the scene; not read

  void start() override;
  void StopGarbage();

 private:
  void startCutScene();
  void resetTruck();
};

}  // namespace dc
