/*
 * Ends the dumping stage in two delayed steps once a collider tagged "BackDoor" enters.
 * releaseTruck() puts the door and the body back to rest, frees the truck and restores the driving
 * view. Only when all of that has succeeded does it start rearmYard(), which updates the mode's
 * flag and enables both trigger boxes.
 */
#include "machinery/garbage_garage_collider1.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr std::string_view kRearDoorTag = "BackDoor";
}

void GarbageGarageCollider1::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(kRearDoorTag)) return;
  // Disabled before the wait begins, so that the door entering again meanwhile cannot start a
  // second release.
  machinery::setBoxEnabled(&gameObject(), false);
  startCoroutine(releaseTruck());
}

Coroutine GarbageGarageCollider1::releaseTruck() {
  using machinery::setActive;
  co_await wait(kSettleWait);
  GameObject* door = backDoor.get();
  GameObject* back = truckBack.get();
  Animation* doorClip = door ? door->getComponent<Animation>() : nullptr;
  Animation* backClip = back ? back->getComponent<Animation>() : nullptr;
  // Both animations are looked up before anything is changed, so a missing one leaves the door and
  // the body as they were.
  if (!doorClip || !backClip) co_return;
  // The clips are stopped before the angles are reset, so neither is still running when its part
  // is put to rest.
  doorClip->stop();
  backClip->stop();
  door->setLocalEulerAngles(Vec3(0));
  back->setLocalEulerAngles(Vec3(0));
  if (!machinery::setKinematic(truckObject, false)) co_return;
  if (!setActive(truckControls, true) || !setActive(dumpButton, false) || !setActive(garbageCamera, false)) co_return;
  // A separate coroutine, so the wait for re-arming counts from the moment the controls are back.
  startCoroutine(rearmYard());
}

Coroutine GarbageGarageCollider1::rearmYard() {
  co_await wait(kRearmWait);
  // Free mode drops the flag that GarbageGarageCollider::dock raised, while career mode records
  // the drop instead; with neither mode on, no flag changes.
  if (machinery::inFreeMode())
    GameConstants::ifHidePanel = false;
  else if (machinery::inCareerMode())
    GameConstants::isBucketDroped = true;
  // The wait above gives the freed truck time to move off before its rear door can set off either
  // trigger again.
  machinery::setBoxEnabled(&gameObject(), true);
  machinery::setBoxEnabled(cube.get(), true);
}

DC_REGISTER(GarbageGarageCollider1, c) {
  c.field("truckObject", &GarbageGarageCollider1::truckObject)
      .field("backDoor", &GarbageGarageCollider1::backDoor)
      .field("truckBack", &GarbageGarageCollider1::truckBack)
      .field("truckControls", &GarbageGarageCollider1::truckControls)
      .field("dumpButton", &GarbageGarageCollider1::dumpButton)
      .field("garbageCamera", &GarbageGarageCollider1::garbageCamera)
      .field("cube", &GarbageGarageCollider1::cube)
      .field("colliderCube", &GarbageGarageCollider1::colliderCube)
      .field("colliderCube1", &GarbageGarageCollider1::colliderCube1);
}

}  // namespace dc
