/*
 * Docks the truck when a collider tagged "Player" enters. dock() freezes the body, plays the door
 * clip and switches the scene objects in a fixed order, returning at the first step that cannot be
 * done.
 */
#include "machinery/collide_with_truck.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr std::string_view kTruckTag = "Player";
}

void CollideWithTruck::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(kTruckTag)) dock(other);
}

// The hull is a collider of the truck's body: the body it belongs to is frozen.
void CollideWithTruck::dock(Collider& truckHull) {
  using machinery::setActive;
  // Comes before the body is looked up, so in free mode both flags are set even when the docking
  // ends early.
  if (machinery::inFreeMode()) {
    GameConstants::ifHidePanel = true;
    GameConstants::isBucketPicked = true;
  }
  Rigidbody* body = truckHull.attachedRigidbody();
  if (!body) return;
  // A kinematic body ignores forces, so the truck stays put. Bucket::releaseTruck later clears the
  // setting on its own truckObject.
  body->setIsKinematic(true);
  GameObject* door = backDoor.get();
  // A missing door, child or animation leaves doorClip null, and the switches below are then not
  // touched.
  Animation* doorClip = door && door->child(0) ? door->child(0)->getComponent<Animation>() : nullptr;
  if (!doorClip) return;
  doorClip->play();
  // The tests run left to right and stop at the first failure, so their order is also the order of
  // the switching.
  if (!setActive(backJack, true) || !setActive(truckControlls, false)) return;
  if (!setActive(pickUpButton, true) || !setActive(messageDialog, true) || !setActive(garbageCamera, true)) return;
  // Comes last, so the trigger is spent only when every switch before it has succeeded.
  gameObject().setActive(false);
}

DC_REGISTER(CollideWithTruck, c) {
  c.field("messageDialog", &CollideWithTruck::messageDialog)
      .field("backDoor", &CollideWithTruck::backDoor)
      .field("backJack", &CollideWithTruck::backJack)
      .field("garbageCamera", &CollideWithTruck::garbageCamera)
      .field("truckControlls", &CollideWithTruck::truckControlls)
      .field("pickUpButton", &CollideWithTruck::pickUpButton)
      .field("truck", &CollideWithTruck::truck);
}

}  // namespace dc
