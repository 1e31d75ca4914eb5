/*
 * Loads a scene after an optional loading panel and a wait. The reference is taken by value, so
 * the coroutine keeps its own copy and the caller's may go away.
 */
#include "frontend/frontend_util.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"

namespace dc::frontend {

Coroutine loadSoon(Ref<GameObject> loadingImage, bool needsImage, double delay, int index) {
  if (needsImage && !setActive(loadingImage, true)) co_return;
  co_await wait(delay);
  SceneManager::loadScene(index);
}

}  // namespace dc::frontend
