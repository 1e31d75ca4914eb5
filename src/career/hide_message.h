#pragma once
// A message that hides itself a couple of seconds after each time it is shown.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"

namespace dc {

class HideMessage : public Component {
 public:
  static constexpr double kShownSeconds = 2;  // on game time

  void onEnable() override;

  // Waits kShownSeconds, then hides this object.
  Coroutine HideDialogMessage();
};

}  // namespace dc
