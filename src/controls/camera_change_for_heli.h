#pragma once
// Toggles the helicopter between its main and its side camera.
#include "platform/core/component.h"

namespace dc {

class CameraChangeForHeli : public Component {
 public:
  Ref<GameObject> mainCam;
  Ref<GameObject> sideCam;

  void SwitchCamera();
};

}  // namespace dc
