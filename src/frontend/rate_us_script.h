#pragma once
// A rate-us panel that hands over to the game-over panel.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace dc {

class RateUsScript : public Component {
 public:
  Ref<GameObject> gameover;        // the panel shown after this one
  Ref<GameObject> RateUsDialogue;  // this panel
  Ref<GameObject> ilikeit;         // its buttons; kept for the scene
  Ref<GameObject> notNow;
  Ref<GameObject> feedback;

  void rateUsAction();
  void notNowAction();
  void feedbackAction();

 private:
  void showGameOver();
};

}  // namespace dc
