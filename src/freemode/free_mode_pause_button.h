#pragma once
// A pause toggle: game speed 0 while paused, 1 otherwise.
#include "platform/core/component.h"

namespace dc {

class FreeModePauseButton : public Component {
 public:
  bool isPaused = false;

  void hookFreeModePauseButton();
};

}  // namespace dc
