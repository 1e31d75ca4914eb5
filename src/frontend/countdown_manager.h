#pragma once
// The "Ad coming in" countdown label.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace dc {

// One ShowCount per tick counts "Ad coming in : N s" from 10 down to 0, then
// hides the label and re-arms. Nothing in the game schedules the ticks; a
// one-second repeating call suits the label.
class CountdownManager : public Component {
 public:
  static constexpr int kStart = 10;

  Ref<GameObject> ad_counter_image;
  Ref<Text> ad_counter_text;

  void ShowCount();
  void ShowAdCounter() {}

  int secondsLeft() const noexcept { return counter; }

 private:
  int counter = kStart;
};

}  // namespace dc
