#include "frontend/frontend_util.h"

#include "platform/core/engine.h"

namespace dc::frontend {

Coroutine loadSoon(Ref<GameObject> loadingImage, bool needsImage, double delay, int index) {
  if (needsImage && !setActive(loadingImage, true)) co_return;
  co_await wait(delay);
  SceneManager::loadScene(index);
}

}  // namespace dc::frontend
