/*
 * Starts the dumping stage when a collider tagged "BackDoor" enters. dock() freezes the truck,
 * opens the door, swaps the driving controls for the dump button and switches off this trigger's
 * box. GarbageGarageCollider1 does the reverse and can switch the box on again.
 */
#include "machinery/garbage_garage_collider.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr std::string_view kRearDoorTag = "BackDoor";
}

void GarbageGarageCollider::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(kRearDoorTag)) dock();
}

void GarbageGarageCollider::dock() {
  using machinery::setActive;
  // Set in every mode and ahead of all checks; GarbageGarageCollider1::rearmYard clears it in free
  // mode.
  GameConstants::ifHidePanel = true;
  if (!machinery::setKinematic(truckObject, true)) return;
  GameObject* door = backDoor.get();
  Animation* open = door ? door->getComponent<Animation>() : nullptr;
  // Without a door animation the sequence ends here, with the truck controls still shown and the
  // box still enabled.
  if (!open) return;
  open->play();
  if (!setActive(truckControls, false) || !setActive(dumpButton, true)) return;
  if (!setActive(messageDialog, true) || !setActive(garbageCamera, true)) return;
  // Only the box is disabled, not the object as in CollideWithTruck, so enabling the box is enough
  // to arm the trigger again.
  machinery::setBoxEnabled(&gameObject(), false);
}

DC_REGISTER(GarbageGarageCollider, c) {
  c.field("messageDialog", &GarbageGarageCollider::messageDialog)
      .field("truckObject", &GarbageGarageCollider::truckObject)
      .field("backDoor", &GarbageGarageCollider::backDoor)
      .field("truckControls", &GarbageGarageCollider::truckControls)
      .field("dumpButton", &GarbageGarageCollider::dumpButton)
      .field("garbageCamera", &GarbageGarageCollider::garbageCamera)
      .field("colliderCube", &GarbageGarageCollider::colliderCube)
      .field("colliderCube1", &GarbageGarageCollider::colliderCube1)
      .field("truckPosition", &GarbageGarageCollider::truckPosition);
}

}  // namespace dc
