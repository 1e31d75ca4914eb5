/*
 * Forwards static scene calls to the engine bound in EngineServices and keeps no state of its own;
 * the build-index and name queries go through activeScene() and fall back to -1 and an empty
 * string when it returns null.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/engine_services.h"
#include "platform/core/scene.h"

namespace dc {

void SceneManager::loadScene(int index) { EngineServices::bound().loadScene(index); }
void SceneManager::loadScene(std::string_view name) { EngineServices::bound().loadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
  return EngineServices::bound().loadSceneAsync(index);
}
Scene* SceneManager::activeScene() { return EngineServices::bound().activeScene(); }
int SceneManager::activeBuildIndex() {
  auto* s = activeScene();
  return s ? s->buildIndex() : -1;
}
std::string SceneManager::activeName() {
  auto* s = activeScene();
  return s ? s->name() : std::string();
}

}  // namespace dc
