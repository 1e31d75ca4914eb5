#pragma once
// Brings out the helicopter's parts when the helicopter's object is created:
// the helicopter, its HUD, follow camera, control panel, both sticks, the
// water-gun switch and the camera switch.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class FreeModeHeli : public Component {
 public:
  Ref<GameObject> heli, heliCanvas, heliFollowCamera, heliControlPanel;
  Ref<GameObject> leftJoyStick, rightJoyStick, waterGunOnOff, camerSwitch;

  void awake() override;
};

}  // namespace dc
