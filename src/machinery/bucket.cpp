/*
 * Answers two tags on colliders that enter the bucket's trigger. The hopper's bottom switches
 * scene objects at once and releases the truck later, in a coroutine; a dump volume only starts a
 * delayed completion of the level. Each sequence ends at the first helper that reports failure,
 * and the steps already taken stay in effect.
 */
#include "machinery/bucket.h"

#include <string_view>

#include "controls/change_slider.h"
#include "machinery/level_end.h"
#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
constexpr std::string_view kHopperBottomTag = "bottom";
constexpr std::string_view kDumpTag = "dump";
}  // namespace

void Bucket::onTriggerEnter(Collider& other) {
  const GameObject& g = other.gameObject();
  if (g.compareTag(kHopperBottomTag)) reachedBottom();
  if (g.compareTag(kDumpTag)) startCoroutine(endLevel());
}

void Bucket::reachedBottom() {
  using machinery::setActive;
  if (!setActive(dummyCanObject, true)) return;
  // Started before the remaining switches, so the truck is still released after the wait when one
  // of them ends this method early.
  startCoroutine(releaseTruck());
  if (!setActive(truckControlls, true)) return;
  if (!setActive(pickUpButton, false)) return;
  setActive(garbageCamera, false);
}

Coroutine Bucket::releaseTruck() {
  co_await wait(kReleaseWait);
  // A body that is no longer kinematic answers to forces again, so the truck can drive.
  if (!machinery::setKinematic(truckObject, false)) co_return;
  if (!machinery::setLocalEuler(backJack, Vec3(kJackStowed, 0, 0))) co_return;
  // Reached only when the jack could be turned to its stowed angle, which is why the reference is
  // not tested again here.
  backJack.get()->setActive(false);
  if (!machinery::setLocalEuler(backDoor, Vec3(0))) co_return;
  // The outcome is reported per mode: free mode sets its two flags, career mode moves the slider
  // if one is set, and with neither mode on nothing is reported.
  if (machinery::inFreeMode()) {
    GameConstants::isBucketDroped = true;
    GameConstants::ifHidePanel = false;
  } else if (machinery::inCareerMode()) {
    if (ChangeSlider* s = slider.get()) s->change();
  }
}

Coroutine Bucket::endLevel() {
  co_await wait(kLevelEndWait);
  machinery::completeLevel();
}

DC_REGISTER(Bucket, c) {
  c.field("slider", &Bucket::slider)
      .field("dummyCanObject", &Bucket::dummyCanObject)
      .field("truckObject", &Bucket::truckObject)
      .field("backJack", &Bucket::backJack)
      .field("backDoor", &Bucket::backDoor)
      .field("garbageCamera", &Bucket::garbageCamera)
      .field("truckControlls", &Bucket::truckControlls)
      .field("pickUpButton", &Bucket::pickUpButton)
      .field("dirtSound", &Bucket::dirtSound);
}

}  // namespace dc
