#pragma once
// The loading panel of "LevelSelection" and the "Ad coming in" countdown.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace dc {

// Becoming active starts loading the gameplay scene in the background (free
// mode 4, otherwise career 5) with its activation held; the continue button
// appears once the load is nearly complete, and LoadNow opens the new scene.
// Enabling the panel again in the same scene starts another load.
class myScript : public Component {
 public:
  static constexpr float kShowContinueAbove = 0.8f;

  Ref<GameObject> btn;          // the continue button, hidden until the load is nearly done
  Ref<GameObject> loadingText;  // kept for the scene; not touched here

  void start() override;
  void onEnable() override;
  void update() override;

  void LoadNow();
  void activatePanel(GameObject* panel);

  const std::shared_ptr<AsyncOperation>& operation() const noexcept { return asyncLoad; }

 private:
  Coroutine loadSequence();

  std::shared_ptr<AsyncOperation> asyncLoad;
};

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
