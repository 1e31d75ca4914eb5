#pragma once
// The control panel of "LevelSelection": the steering input, then the
// loading panel.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/media/audio.h"

namespace dc {

// Each set's buttons, by child index, choose "Steering", "Tilt", "Arrow" (the
// helicopter's first two only); the button of the choice in `controls` of
// the game state takes kChosenColor, the others keep the colour they had.
class ControlSelectionScript : public Component {
 public:
  static constexpr std::size_t kChoices = 3;
  static inline const Vec4 kChosenColor{0.45f, 0.95f, 0.4f, 1};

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
  void highlightChoice();

  // The buttons' own colours, by set and child, taken at start.
  std::array<std::array<Vec4, kChoices>, 2> idleColors_{};
};

}  // namespace dc
