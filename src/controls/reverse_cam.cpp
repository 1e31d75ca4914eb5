/*
 * Uses the outside camera's active flag as the state of the toggle, so no separate flag has to be
 * kept in step.
 */
#include "controls/reverse_cam.h"

#include "platform/core/registration.h"

namespace dc {

void ReverseCam::SwitchCamera() {
  if (!outsideCam) return;
  // True when the outside view is on now, which means this call switches to the cab.
  const bool cab = outsideCam->activeSelf();
  outsideCam->setActive(!cab);
  // A missing cab camera stops the switch there.
  for (const Ref<GameObject>* c : {&dashboardCam, &reverseCam, &sideMirrorCam}) {
    if (!*c) return;
    (*c)->setActive(cab);
  }
}

DC_REGISTER(ReverseCam, c) {
  c.field("outsideCam", &ReverseCam::outsideCam)
      .field("dashboardCam", &ReverseCam::dashboardCam)
      .field("reverseCam", &ReverseCam::reverseCam)
      .field("sideMirrorCam", &ReverseCam::sideMirrorCam)
      .method("SwitchCamera", &ReverseCam::SwitchCamera);
}

}  // namespace dc
