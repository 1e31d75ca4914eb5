#pragma once
// The engine: owns the scenes and the services, and runs frames.
//
// Engine::step(dt) runs one frame, in this order: input for the frame
// (queued input applied, ad-network outcomes delivered, UI pointer events);
// fixed steps for the accumulated scaled time (each: fixedUpdate, physics
// step, contact callbacks); update; timed sequences; delayed calls;
// lateUpdate; tweens; the immediate-mode GUI pass; end of frame (destruction,
// scene switch, deferred preference writes).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/adnet.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"

namespace dc {

class GuiDrawList;
class UiEventSystem;
class TweenSystem;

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

class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  // [min, max) for ints, [min, max] for floats.
  int range(int min, int max);
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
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
  const double* timeSource() const noexcept { return &time_; }

  // ---- scenes
  const SceneLoader& loader() const noexcept { return loader_; }
  const AssetCatalogue& assets() const noexcept { return assets_; }
  SceneLoader& loader() noexcept { return loader_; }
  Scene* activeScene() const noexcept { return active_.get(); }
  Scene& persistentScene() noexcept { return *persistent_; }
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
  const std::optional<SceneError>& sceneError() const noexcept { return sceneError_; }

  // ---- objects
  GameObject* createObject(std::string name);
  void destroy(GameObject* go);
  void destroy(Component* c);
  void forEachObject(const std::function<void(GameObject&)>& fn);  // every loaded scene, persistent last
  GameObject* findObject(std::string_view nameOrPath);             // active objects only
  template <class T>
  T* findObjectOfType() {
    T* found = nullptr;
    forEachObject([&](GameObject& g) {
      if (!found && g.activeInHierarchy())
        if (auto* t = g.getComponent<T>(); t && t->isActiveAndEnabled()) found = t;
    });
    return found;
  }
  Component* findComponent(const ClassInfo& info, bool activeOnly = true);

  // ---- services
  PrefsStore& prefs() noexcept { return *prefs_; }
  InputState& input() noexcept { return input_; }
  adnet::Network& adNetwork() noexcept { return adnet_; }
  Random& random() noexcept { return random_; }
  GuiDrawList& gui() noexcept { return *gui_; }
  UiEventSystem& ui() noexcept { return *ui_; }
  TweenSystem& tweens() noexcept { return *tweens_; }
  int screenWidth() const noexcept { return config_.screenWidth; }
  int screenHeight() const noexcept { return config_.screenHeight; }

  // ---- application
  void quit() noexcept { quitRequested_ = true; }
  bool quitRequested() const noexcept { return quitRequested_; }

  // ---- creation overrides (`--set Class.field=value`)
  struct FieldOverride {
    const ClassInfo* cls;
    const FieldInfo* field;
    Json value;
  };
  void addFieldOverride(FieldOverride o) { overrides_.push_back(std::move(o)); }
  void applyOverrides(Component& c);

  // ---- used by components and objects
  void startCoroutine(Component& owner, Coroutine co);
  void stopCoroutines(const Component& owner);
  void scheduleInvoke(Component& owner, std::string_view method, double delay, double period);
  void cancelInvokes(const Component& owner, std::string_view method);  // empty: all
  bool isInvoking(const Component& owner, std::string_view method) const;
  void componentBecameLive(Component& c);
  void componentLeftLive(Component& c);
  std::uint64_t runningCoroutines() const noexcept;

 private:
  struct Running {
    Coroutine co;
    Ref<Component> owner;
    bool dead = false;
  };
  struct Invocation {
    Ref<Component> owner;
    const MethodInfo* method;
    double due;
    double period;  // < 0: once
    bool dead = false;
  };
  struct PendingLoad {
    std::unique_ptr<Scene> scene;
    std::shared_ptr<AsyncOperation> op;  // null for an immediate load
  };

  void runPendingStarts();
  template <class F>
  void runList(HookList which, F&& call);
  void addToLists(Component& c);
  void removeFromLists(Component& c);
  void runCoroutines();
  void runInvocations();
  void endOfFrame();
  void destroyNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void switchTo(std::unique_ptr<Scene> next);
  std::optional<SceneError> prepare(const BuildEntry* e, std::string_view what, std::unique_ptr<Scene>& out);
  void requestLoad(const BuildEntry* e, std::string_view what);
  std::shared_ptr<AsyncOperation> requestAsync(const BuildEntry* e, std::string_view what);

  EngineConfig config_;
  AssetCatalogue assets_;
  SceneLoader loader_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<PendingLoad> pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
  std::optional<SceneError> sceneError_;

  double time_ = 0, realtime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  std::uint64_t frame_ = 0;
  bool quitRequested_ = false;

  std::vector<Component*> lists_[static_cast<int>(HookList::Count)];
  bool listDirty_[static_cast<int>(HookList::Count)] = {};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Running> coroutines_;
  bool coroutinesStopped_ = false;  // some sequence was marked dead since the last compaction
  std::vector<Invocation> invocations_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<FieldOverride> overrides_;

  std::unique_ptr<PrefsStore> prefs_;
  InputState input_;
  adnet::Network adnet_;
  Random random_;
  std::unique_ptr<GuiDrawList> gui_;
  std::unique_ptr<UiEventSystem> ui_;
  std::unique_ptr<TweenSystem> tweens_;
  Engine* previous_ = nullptr;
};

}  // namespace dc
