/*
 * Scene events switch on one of two vehicles through operations registered by name; neither
 * operation switches its vehicle off again, and an empty reference turns the call into a no-op.
 */
#include "machinery/broad_cast.h"

#include "platform/core/registration.h"

namespace dc {

void BroadCast::PlayOilAnimation() {
  if (GameObject* g = OilTruck.get()) g->setActive(true);
}

void BroadCast::PlayCarTruckAnimation() {
  if (GameObject* g = CarTruck.get()) g->setActive(true);
}

Coroutine BroadCast::PlayAnimation() { co_await wait(kAnimationWait); }

DC_REGISTER(BroadCast, c) {
  c.field("OilTruck", &BroadCast::OilTruck)
      .field("CarTruck", &BroadCast::CarTruck)
      .method("PlayOilAnimation", &BroadCast::PlayOilAnimation)
      .method("PlayCarTruckAnimation", &BroadCast::PlayCarTruckAnimation)
      .method("PlayAnimation", &BroadCast::PlayAnimation);
}

}  // namespace dc
