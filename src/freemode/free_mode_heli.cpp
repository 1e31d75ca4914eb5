/*
 * Sets eight referenced objects active once, when the component awakes, and has no code to hide
 * them again. The loop walks over pointers to the references, so none of them is copied, and
 * registration exposes the same eight.
 */
#include "freemode/free_mode_heli.h"

#include "frontend/scene_refs.h"
#include "platform/core/registration.h"

namespace dc {

void FreeModeHeli::awake() {
  for (const Ref<GameObject>* g : {&heli, &heliCanvas, &heliFollowCamera, &heliControlPanel, &leftJoyStick,
                                   &rightJoyStick, &waterGunOnOff, &camerSwitch})
    frontend::setActive(*g, true);
}

DC_REGISTER(FreeModeHeli, c) {
  using H = FreeModeHeli;
  c.field("heli", &H::heli)
      .field("heliCanvas", &H::heliCanvas)
      .field("heliFollowCamera", &H::heliFollowCamera)
      .field("heliControlPanel", &H::heliControlPanel)
      .field("leftJoyStick", &H::leftJoyStick)
      .field("rightJoyStick", &H::rightJoyStick)
      .field("waterGunOnOff", &H::waterGunOnOff)
      .field("camerSwitch", &H::camerSwitch);
}

}  // namespace dc
