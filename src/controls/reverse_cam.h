#pragma once
// Toggles between the outside camera and the cab cameras (dashboard, reverse,
// side mirror).
#include "platform/core/component.h"

namespace dc {

class ReverseCam : public Component {
 public:
  Ref<GameObject> outsideCam;
  Ref<GameObject> dashboardCam;
  Ref<GameObject> reverseCam;
  Ref<GameObject> sideMirrorCam;

  void SwitchCamera();
};

}  // namespace dc
