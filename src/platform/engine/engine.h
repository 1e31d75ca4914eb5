#pragma once
// The engine: owns the scheduler, the hook lists, the scene host and the
// services, and runs frames. Engine::step(dt) shows the frame order.
//
// Game code reaches the engine through the facades (Time, SceneManager,
// Prefs, Input, Screen, GameObject look-ups) and the runtime below it through
// EngineServices; tests and tools that drive a whole run hold an Engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine_services.h"
#include "platform/core/json_fwd.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_error.h"

namespace dc {

class Component;
class DestroyQueue;
class FieldOverrides;
class GameObject;
class GuiDrawList;
class HookLists;
class InputState;
class NavigationWorld;
class PhysicsBridge;
class PrefsStore;
class Random;
class RenderWorld;
class Scene;
class SceneHost;
class SceneLoader;
class Scheduler;
class TweenSystem;
class UiEventSystem;
struct AssetCatalogue;
struct ClassInfo;
struct FieldInfo;
namespace adnet {
class Network;
}
namespace detail {
struct EngineAccess;
}

struct EngineConfig {
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path prefsFile;  // empty: preferences kept in memory only
  int screenWidth = 1280;
  int screenHeight = 720;
  double fixedDeltaTime = 0.02;
  int adFillFloor = 0;
  std::uint32_t seed = 1;
  bool loadBuildList = true;  // false for tests that build scenes in code

  // No build list: for tests and tools that build their scenes in code.
  static EngineConfig codeOnly() {
    EngineConfig c;
    c.loadBuildList = false;
    return c;
  }
};

class Engine final : public EngineServices {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void step(double dt);

  // ---- time: EngineServices (time, deltaTime, timeScale, frameCount, ...)

  // ---- scenes
  SceneHost& scenes() noexcept { return *scenes_; }
  const SceneLoader& loader() const noexcept;
  SceneLoader& loader() noexcept;
  const AssetCatalogue& assets() const noexcept override;
  Scene* activeScene() const noexcept override;
  Scene& persistentScene() noexcept override;
  const Scene& persistentScene() const noexcept;
  // Loads a scene now, replacing the running one (used at start). On error
  // the running scene stays and the error is returned.
  std::optional<SceneError> loadSceneNow(int index);
  std::optional<SceneError> loadSceneNow(std::string_view name);
  // Makes `scene` the running one now (tests build scenes in code).
  void runScene(std::unique_ptr<Scene> scene);
  // Requests a switch at the end of this frame.
  void loadScene(int index) override;
  void loadScene(std::string_view name) override;
  std::shared_ptr<AsyncOperation> loadSceneAsync(int index) override;
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) override;
  // The last scene that failed to load, if any.
  const std::optional<SceneError>& sceneError() const noexcept;

  // ---- objects
  GameObject* createObject(std::string name) override;
  void destroy(GameObject* go) override;
  void destroy(Component* c) override;
  void forEachObject(const std::function<void(GameObject&)>& fn) override;  // every loaded scene, persistent last
  GameObject* findObject(std::string_view nameOrPath) override;             // active objects only
  Component* findLiveComponent(bool (*matches)(const Component*)) override;
  Component* findComponent(const ClassInfo& info, bool activeOnly = true);
  std::uint64_t runningCoroutines() const noexcept;

  // ---- services
  // prefs, input, adNetwork, random, gui, ui, tweens, physics, navigation,
  // renderWorld, screenWidth, screenHeight: EngineServices
  // A desktop window that was resized: the canvases follow the new size.
  void setScreenSize(int width, int height) noexcept {
    config_.screenWidth = screenWidth_ = width;
    config_.screenHeight = screenHeight_ = height;
  }

  // ---- application
  void quit() noexcept override { quitRequested_ = true; }
  bool quitRequested() const noexcept { return quitRequested_; }

  // ---- creation overrides (`--set Class.field=value`)
  void addFieldOverride(const ClassInfo& cls, const FieldInfo& field, const Json& value);

 private:
  friend struct detail::EngineAccess;
  class Binding;
  // Binds `e` and stamps the log with its clock.
  static void bindWithClock(EngineServices* e) noexcept;

  void componentCreated(Component& c) override;
  void becameLive(Component& c) override;
  void leftLive(Component& c) override;
  void startCoroutine(Component& c, Coroutine co) override;
  void stopCoroutines(const Component& c) override;
  void invoke(Component& c, std::string_view method, double due, double period) override;
  void cancelInvoke(const Component& c, std::string_view method) override;
  bool isInvoking(const Component& c, std::string_view method) const override;

  // A scene switch makes the navigation mesh stale (baked again when asked).
  void noteSceneSwitch() noexcept;

  EngineConfig config_;
  double fixedTime_ = 0, fixedAccumulator_ = 0;
  bool quitRequested_ = false;

  std::unique_ptr<HookLists> hooks_;
  std::unique_ptr<RenderWorld> renderWorld_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<DestroyQueue> destroyer_;
  std::unique_ptr<SceneHost> scenes_;
  std::unique_ptr<FieldOverrides> overrides_;

  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<adnet::Network> adnet_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<GuiDrawList> gui_;
  std::unique_ptr<UiEventSystem> ui_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<PhysicsBridge> physics_;
  std::unique_ptr<NavigationWorld> navigation_;
  const Scene* navigationScene_ = nullptr;
};

}  // namespace dc
