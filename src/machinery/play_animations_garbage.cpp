/*
 * Sets up the lift cut-scene and later undoes it. start runs the cut-scene only when
 * AnimationObject1 is set, and shows the bucket either way. StopGarbage then picks between
 * resetTruck, which reverses the camera, body and HUD changes, and completing the level. Both
 * chains stop at the first empty reference and keep the steps already done.
 */
#include "machinery/play_animations_garbage.h"

#include "machinery/level_end.h"
#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

using machinery::setActive;

void PlayAnimations_Garbage::start() {
  if (AnimationObject1) startCutScene();
  if (BucketGarbage) BucketGarbage.get()->setActive(true);
}

void PlayAnimations_Garbage::startCutScene() {
  if (!setActive(AnimationCam, true) || !setActive(AnimationObject1, true)) return;
  if (!setActive(AnimationObject2, true)) return;
  // No null check is needed on get(): the setActive above has already returned false for an empty
  // AnimationObject2.
  Animation* lift = AnimationObject2.get()->getComponent<Animation>();
  if (!lift) return;
  lift->play();
  if (!machinery::setKinematic(GarbageTruck, true)) return;
  // Comes last, so the HUD camera stays on when the lift clip or the truck's body is missing.
  setActive(HudCam, false);
}

void PlayAnimations_Garbage::StopGarbage() {
  // NextTarget is only tested for being set; this class does not activate it.
  if (NextTarget)
    resetTruck();
  else
    machinery::completeLevel();
}

void PlayAnimations_Garbage::resetTruck() {
  if (!setActive(BucketGarbage, false) || !setActive(AnimationCam, false)) return;
  if (!machinery::setKinematic(GarbageTruck, false) || !setActive(HudCam, true)) return;
  if (!machinery::setLocalEuler(BlackPartTruck, Vec3(0))) return;
  if (!machinery::setLocalEuler(AnimationObject1, Vec3(kJackStowed, 0, 0))) return;
  // Reached when each reset step has succeeded; otherwise this object stays active.
  gameObject().setActive(false);
}

DC_REGISTER(PlayAnimations_Garbage, c) {
  c.field("AnimationObject1", &PlayAnimations_Garbage::AnimationObject1)
      .field("AnimationObject2", &PlayAnimations_Garbage::AnimationObject2)
      .field("AnimationCam", &PlayAnimations_Garbage::AnimationCam)
      .field("BucketGarbage", &PlayAnimations_Garbage::BucketGarbage)
      .field("GarbageTruck", &PlayAnimations_Garbage::GarbageTruck)
      .field("BlackPartTruck", &PlayAnimations_Garbage::BlackPartTruck)
      .field("HudCam", &PlayAnimations_Garbage::HudCam)
      .field("NextTarget", &PlayAnimations_Garbage::NextTarget)
      .field("OldPosi", &PlayAnimations_Garbage::OldPosi)
      .method("StopGarbage", &PlayAnimations_Garbage::StopGarbage);
}

}  // namespace dc
