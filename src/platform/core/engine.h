#pragma once
// The engine: owns the scheduler, the hook lists, the scene host and the
// services, and runs frames. Engine::step(dt) shows the frame order.
//
// Game code reaches the engine through the facades (Time, SceneManager,
// Prefs, Input, Screen, GameObject look-ups); tests and tools that drive a
// whole run hold an Engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull() noexcept;

  void step(double dt);

  // ---- time
  double time() const noexcept { return time_; }          // scaled game time
  double realtime() const noexcept { return realtime_; }  // unscaled
  float deltaTime() const noexcept { return deltaTime_; }
  float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
  double fixedDeltaTime() const noexcept { return config_.fixedDeltaTime; }
  float timeScale() const noexcept { return timeScale_; }
  void setTimeScale(float s) noexcept { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const noexcept { return frame_; }
  // The fixed step running or last run, numbered across every engine of the
  // process, so that no two fixed steps anywhere share a number.
  static std::uint64_t fixedStepId() noexcept;

  // ---- scenes
  SceneHost& scenes() noexcept { return *scenes_; }
  const SceneLoader& loader() const noexcept;
  SceneLoader& loader() noexcept;
  const AssetCatalogue& assets() const noexcept;
  Scene* activeScene() const noexcept;
  Scene& persistentScene() noexcept;
  const Scene& persistentScene() const noexcept;
  // Loads a scene now, replacing the running one (used at start). On error
  // the running scene stays and the error is returned.
  std::optional<SceneError> loadSceneNow(int index);
  std::optional<SceneError> loadSceneNow(std::string_view name);
  // Makes `scene` the running one now (tests build scenes in code).
  void runScene(std::unique_ptr<Scene> scene);
  // Requests a switch at the end of this frame.
  void loadScene(int index);
  void loadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
  // The last scene that failed to load, if any.
  const std::optional<SceneError>& sceneError() const noexcept;

  // ---- objects
  GameObject* createObject(std::string name);
  void destroy(GameObject* go);
  void destroy(Component* c);
  void forEachObject(const std::function<void(GameObject&)>& fn);  // every loaded scene, persistent last
  GameObject* findObject(std::string_view nameOrPath);             // active objects only
  Component* findComponent(const ClassInfo& info, bool activeOnly = true);
  std::uint64_t runningCoroutines() const noexcept;

  // ---- services
  PrefsStore& prefs() noexcept { return *prefs_; }
  InputState& input() noexcept { return *input_; }
  adnet::Network& adNetwork() noexcept { return *adnet_; }
  const adnet::Network& adNetwork() const noexcept { return *adnet_; }
  Random& random() noexcept { return *random_; }
  GuiDrawList& gui() noexcept { return *gui_; }
  const GuiDrawList& gui() const noexcept { return *gui_; }
  UiEventSystem& ui() noexcept { return *ui_; }
  const UiEventSystem& ui() const noexcept { return *ui_; }
  TweenSystem& tweens() noexcept { return *tweens_; }
  PhysicsBridge& physics() noexcept { return *physics_; }
  NavigationWorld& navigation() noexcept { return *navigation_; }
  // The live render-state components, for the window's renderer.
  RenderWorld& renderWorld() noexcept { return *renderWorld_; }
  const RenderWorld& renderWorld() const noexcept { return *renderWorld_; }
  int screenWidth() const noexcept { return config_.screenWidth; }
  int screenHeight() const noexcept { return config_.screenHeight; }
  // A desktop window that was resized: the canvases follow the new size.
  void setScreenSize(int width, int height) noexcept {
    config_.screenWidth = width;
    config_.screenHeight = height;
  }

  // ---- application
  void quit() noexcept { quitRequested_ = true; }
  bool quitRequested() const noexcept { return quitRequested_; }

  // ---- creation overrides (`--set Class.field=value`)
  void addFieldOverride(const ClassInfo& cls, const FieldInfo& field, const Json& value);

 private:
  friend struct detail::EngineAccess;

  // A scene switch makes the navigation mesh stale (baked again when asked).
  void noteSceneSwitch() noexcept;

  EngineConfig config_;
  double time_ = 0, realtime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  std::uint64_t frame_ = 0;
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
  Engine* previous_ = nullptr;
};

}  // namespace dc
