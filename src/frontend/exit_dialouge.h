#pragma once
// An exit dialog that slides in and out with clips of its own Animation.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace dc {

// The clips call DialougeShown / DialougeHidden when they end, so a show
// runs only when hidden and a hide only when shown.
class ExitDialouge : public Component {
 public:
  std::string showClipName;
  std::string hideClipName;
  Ref<GameObject> yes;  // kept for the scene; not used here
  Ref<GameObject> no;

  void Show();
  void hide();
  void DialougeShown() { shown = true; }
  void DialougeHidden() { shown = false; }
  void exitpressed(GameObject* ignored);
  void dontExitpressed(GameObject* ignored);

  bool isShown() const noexcept { return shown; }

 private:
  bool shown = false;
};

}  // namespace dc
