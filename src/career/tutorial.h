#pragma once
// The help overlay: shown by itself the first time the game is played (the
// HUD hidden behind it for a few seconds), and on demand from the help
// button, which freezes the game until the overlay's close button.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

class Tutorial : public Component {
 public:
  static constexpr double kFirstRunSeconds = 3;  // the first-run overlay, on game time

  Ref<GameObject> MainCanvas;       // the main HUD canvas
  Ref<GameObject> ObjectiveCanvas;  // the objective canvas
  Ref<GameObject> HudCam;           // the HUD camera
  Ref<GameObject> MapCam;           // the minimap camera
  Ref<GameObject> Tutorial_Obj;     // the tutorial panel
  // Child 0 of this object is switched with the HUD.

  void start() override;

  // The help button: closes an open panel, else opens it and freezes the game.
  void HelpBtn();
  // The panel's close button: the HUD back and the game running.
  void HelpBtnCross();

  // The first run's overlay, closed after kFirstRunSeconds.
  Coroutine delay();
};

}  // namespace dc
