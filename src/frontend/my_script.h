#pragma once
// The loading panel of "LevelSelection".
#include <memory>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace dc {

class AsyncOperation;

// Becoming active starts loading the gameplay scene in the background (the
// free-mode scene in free mode, otherwise the career scene) with its
// activation held; the continue button appears once the load is nearly
// complete, and LoadNow opens the new scene. Enabling the panel again in the
// same scene starts another load.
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

}  // namespace dc
