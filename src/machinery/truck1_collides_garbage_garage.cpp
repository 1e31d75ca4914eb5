#include "machinery/truck1_collides_garbage_garage.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "state/career_task.h"

namespace dc {

namespace {
constexpr std::string_view kTruckRearTag = "BackDoor1";
}

void Truck1CollidesGarbageGarage::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(kTruckRearTag)) dock();
}

void Truck1CollidesGarbageGarage::dock() {
  using machinery::setActive;
  GameObject* truck = truckObject.get();
  const GameObject* bay = truckTransform.get();
  if (!machinery::setKinematic(truck, true) || !bay) return;
  truck->setPosition(bay->position());
  truck->setRotation(bay->rotation());
  if (!setActive(truckControls, false) || !setActive(truckDumpButton, true)) return;
  if (!setActive(truckMainCamera, false) || !setActive(garbageDumpCamera, true)) return;
  // The bay shuts for a while after each docking, in both modes. (Gone for
  // the rest of a career level after one use, an early dump in a level that
  // discards dumps made before the load is full would leave the level with
  // no way to finish it.)
  if (machinery::inCareerMode() || machinery::inFreeMode()) {
    machinery::setBoxEnabled(&gameObject(), false);
    startCoroutine(rearm());
  }
  CareerTask::done = true;
}

Coroutine Truck1CollidesGarbageGarage::rearm() {
  co_await wait(kRearmWait);
  machinery::setBoxEnabled(&gameObject(), true);
}

DC_REGISTER(Truck1CollidesGarbageGarage, c) {
  c.field("truckObject", &Truck1CollidesGarbageGarage::truckObject)
      .field("truckControls", &Truck1CollidesGarbageGarage::truckControls)
      .field("truckTransform", &Truck1CollidesGarbageGarage::truckTransform)
      .field("truckDumpButton", &Truck1CollidesGarbageGarage::truckDumpButton)
      .field("garbageDumpCamera", &Truck1CollidesGarbageGarage::garbageDumpCamera)
      .field("truckMainCamera", &Truck1CollidesGarbageGarage::truckMainCamera);
}

}  // namespace dc
