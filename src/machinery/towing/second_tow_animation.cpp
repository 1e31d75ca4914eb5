/*
 * Waits after a tagged collider enters, then switches off its own trigger box and exchanges the
 * previous tow set-up for the next.
 */
#include "machinery/towing/second_tow_animation.h"

#include "machinery/machinery_refs.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"

namespace dc {

void SecondTowAnimation::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(ObjectTag)) startCoroutine(swapSetUp());
}

Coroutine SecondTowAnimation::swapSetUp() {
  using machinery::setActive;
  co_await wait(kSwapWait);
  // Only the box goes off, and only after the wait; this object itself stays active.
  machinery::setBoxEnabled(&gameObject(), false);
  // The old objects go before the new ones come, so the swap does not show both at once. The
  // results are ignored: an empty reference skips its own switch and the others still happen.
  setActive(Previous_Tow_truck_2d, false);
  setActive(PreviousTruck_Tow, false);
  setActive(Previous_Towing_Object, false);
  setActive(NextTowing_Object, true);
  setActive(NextTruck_Tow, true);
}

DC_REGISTER(SecondTowAnimation, c) {
  c.field("ObjectTag", &SecondTowAnimation::ObjectTag)
      .field("PreviousTruck_Tow", &SecondTowAnimation::PreviousTruck_Tow)
      .field("Previous_Towing_Object", &SecondTowAnimation::Previous_Towing_Object)
      .field("Previous_Tow_truck_2d", &SecondTowAnimation::Previous_Tow_truck_2d)
      .field("NextTruck_Tow", &SecondTowAnimation::NextTruck_Tow)
      .field("NextTowing_Object", &SecondTowAnimation::NextTowing_Object);
}

}  // namespace dc
