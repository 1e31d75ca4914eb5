#pragma once
// The scene host: the build list and the loader, the running scene and the
// persistent one ("DontDestroyOnLoad"), scene switches (at once, at the end
// of the frame, or in the background) and look-ups over the loaded scenes.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

namespace dc {

class Component;
class DestroyQueue;
class GameObject;
struct BuildEntry;
struct ClassInfo;

class SceneHost {
 public:
  SceneHost(const std::filesystem::path& assetsDir, DestroyQueue& destroyer);
  ~SceneHost();
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  const AssetCatalogue& assets() const noexcept { return assets_; }
  SceneLoader& loader() noexcept { return loader_; }
  const SceneLoader& loader() const noexcept { return loader_; }
  Scene* activeScene() const noexcept { return active_.get(); }
  Scene& persistentScene() noexcept { return *persistent_; }
  const std::optional<SceneError>& sceneError() const noexcept { return sceneError_; }

  // ---- switching
  // Loads a scene now, replacing the running one; on error the running scene stays.
  std::optional<SceneError> loadNow(int index);
  std::optional<SceneError> loadNow(std::string_view name);
  // Makes `scene` the running one now (scenes built in code).
  void run(std::unique_ptr<Scene> scene);
  // Reads the file now (errors are reported at once) and switches at the end of the frame.
  void request(int index);
  void request(std::string_view name);
  std::shared_ptr<AsyncOperation> requestAsync(int index);
  std::shared_ptr<AsyncOperation> requestAsync(std::string_view name);
  // End of frame: background-load progress and the pending switch.
  void endOfFrame();
  // Unloads every scene, running no hooks (the engine is going away).
  void clear();

  // ---- objects
  GameObject* createObject(std::string name);
  // Every object of every loaded scene, the running scene first.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  GameObject* findObject(std::string_view nameOrPath) const;  // active objects only
  // The first component, in look-up order, that is not being destroyed, is
  // live when `activeOnly`, and `matches`.
  Component* findComponent(const std::function<bool(const Component&)>& matches, bool activeOnly) const;

 private:
  struct PendingLoad {
    std::unique_ptr<Scene> scene;
    std::shared_ptr<AsyncOperation> op;  // null for an immediate load
  };
  std::optional<SceneError> prepare(const BuildEntry* e, std::string_view what, std::unique_ptr<Scene>& out);
  std::optional<SceneError> loadNow(const BuildEntry* e, std::string_view what);
  void request(const BuildEntry* e, std::string_view what);
  std::shared_ptr<AsyncOperation> requestAsync(const BuildEntry* e, std::string_view what);
  void switchTo(std::unique_ptr<Scene> next);

  DestroyQueue& destroyer_;
  AssetCatalogue assets_;
  SceneLoader loader_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<PendingLoad> pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
  std::optional<SceneError> sceneError_;
};

}  // namespace dc
