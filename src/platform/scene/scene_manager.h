#pragma once
// Scene loading for game code, over the running engine.
#include <memory>
#include <string>
#include <string_view>

namespace dc {

class AsyncOperation;
class Scene;

struct SceneManager {
  static void loadScene(int index);
  static void loadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
  static Scene* activeScene();
  static int activeBuildIndex();  // -1 with no scene
  static std::string activeName();
};

}  // namespace dc
