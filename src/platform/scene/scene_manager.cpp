/*
 * Forwards scene loading and queries to whatever Engine::current() returns at each call, keeping
 * no state of its own.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/scene/scene.h"

namespace dc {

void SceneManager::loadScene(int index) { Engine::current().loadScene(index); }
void SceneManager::loadScene(std::string_view name) { Engine::current().loadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
  return Engine::current().loadSceneAsync(index);
}
Scene* SceneManager::activeScene() { return Engine::current().activeScene(); }
int SceneManager::activeBuildIndex() {
  auto* s = activeScene();
  return s ? s->buildIndex() : -1;
}
// With no active scene the result is an empty string, matching the -1 of activeBuildIndex().
std::string SceneManager::activeName() {
  auto* s = activeScene();
  return s ? s->name() : std::string();
}

}  // namespace dc
