/*
 * Both trigger events share one helper, which ignores colliders that are not the helicopter's and
 * otherwise switches the camera on at entry and off at exit. No state is kept between them.
 */
#include "machinery/environment_collid_with_heli.h"

#include "machinery/heli_hold.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
void showIfHeli(const Collider& other, const Ref<GameObject>& camera, bool on) {
  if (heli::isHeli(other)) heli::setActive(camera, on);
}
}  // namespace

void EnvironmentCollidWithHeli::onTriggerEnter(Collider& other) { showIfHeli(other, heliUpperCam, true); }
void EnvironmentCollidWithHeli::onTriggerExit(Collider& other) { showIfHeli(other, heliUpperCam, false); }

DC_REGISTER(EnvironmentCollidWithHeli, c) { c.field("heliUpperCam", &EnvironmentCollidWithHeli::heliUpperCam); }

}  // namespace dc
