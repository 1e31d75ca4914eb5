#pragma once
// The control panel of "LevelSelection": the steering input, then the
// loading panel.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"

namespace dc {

class ControlSelectionScript : public Component {
 public:
  // [0] the choices for the two trucks, [1] those for the helicopter.
  std::vector<Ref<GameObject>> controls;
  Ref<GameObject> loadingImage;  // the loading panel; showing it starts the load
  Ref<AudioSource> buttonClick;

  void start() override;
  void update() override;

  void hookSteering();
  void hookTilt();
  void hookArrow();
  void hookGamePlay();
  // Direct loads of the gameplay scenes, kept for scenes that want them.
  Coroutine hookFreeMode();
  Coroutine hookCareerMode();

 private:
  void showControlsForVehicle();
};

}  // namespace dc
