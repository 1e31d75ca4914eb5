/*
 * Puts a game-time wait between showing the loading panel and loading the scene, which gives the
 * panel time to appear.
 */
#include "frontend/delayed_scene_load.h"

#include "frontend/scene_refs.h"
#include "platform/scene/scene_manager.h"

namespace dc::frontend {

Coroutine loadSoon(Ref<GameObject> loadingImage, bool needsImage, double delay, int index) {
  if (needsImage && !setActive(loadingImage, true)) co_return;
  co_await wait(delay);
  SceneManager::loadScene(index);
}

}  // namespace dc::frontend
