/*
 * Swaps two camera objects, using the main camera's own active flag as the only state.
 */
#include "controls/camera_change_for_heli.h"

#include "platform/core/registration.h"

namespace dc {

void CameraChangeForHeli::SwitchCamera() {
  if (!mainCam) return;
  // Read before the switch below, which inverts the flag.
  const bool side = mainCam->activeSelf();
  mainCam->setActive(!side);
  if (sideCam) sideCam->setActive(side);
}

DC_REGISTER(CameraChangeForHeli, c) {
  c.field("mainCam", &CameraChangeForHeli::mainCam)
      .field("sideCam", &CameraChangeForHeli::sideCam)
      .method("SwitchCamera", &CameraChangeForHeli::SwitchCamera);
}

}  // namespace dc
