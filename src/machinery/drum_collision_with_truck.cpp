/*
 * Runs one docking sequence when a collider tagged "FrontBody" enters. The truck is frozen first,
 * then the camera, the lifter panel and the controls are switched, and finally the trigger's own
 * object goes inactive. A step that fails ends the sequence and leaves the earlier ones in effect.
 */
#include "machinery/drum_collision_with_truck.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
constexpr std::string_view kTruckFrontTag = "FrontBody";
}

void DrumCollisionWithTruck::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(kTruckFrontTag)) dock();
}

void DrumCollisionWithTruck::dock() {
  using machinery::setActive;
  if (!machinery::setKinematic(truck, true)) return;
  if (!setActive(mainCamera, false) || !setActive(garbageCamera, true)) return;
  // Only element 0 is brought up; without it the truck controls stay as they are and the trigger
  // stays active.
  GameObject* panel = machinery::at(liftControls, 0);
  if (!panel) return;
  panel->setActive(true);
  if (!setActive(truckControls, false) || !setActive(dummyDrum, true)) return;
  // Reached only when every step has succeeded; an inactive object gets no more contacts, so the
  // docking is not repeated.
  gameObject().setActive(false);
}

DC_REGISTER(DrumCollisionWithTruck, c) {
  c.field("garbageCamera", &DrumCollisionWithTruck::garbageCamera)
      .field("mainCamera", &DrumCollisionWithTruck::mainCamera)
      .field("truckControls", &DrumCollisionWithTruck::truckControls)
      .field("liftControls", &DrumCollisionWithTruck::liftControls)
      .field("truck", &DrumCollisionWithTruck::truck)
      .field("dummyDrum", &DrumCollisionWithTruck::dummyDrum);
}

}  // namespace dc
