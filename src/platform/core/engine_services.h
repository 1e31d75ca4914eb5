#pragma once
// The engine as the layers below it see it: its clock and services as plain
// reads, scene requests, object look-ups and the plumbing of objects and
// components as virtual calls. The engine (platform/engine) is the one
// implementation; everything under it reaches it through here, so no include
// runs up to it.
//
// An object reaches the engine that runs its scene (GameObject::engine()).
// The static facades that have no object (Time, SceneManager, Prefs, Input,
// Screen, GameObject::find*) reach the bound engine: the one whose frame,
// scene load or switch, or component hooks are running, else the newest one
// alive. Two engines can run side by side in one process: each binds itself
// while it works, and every scene knows its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dc {

class AsyncOperation;
class Component;
class Coroutine;
class GameObject;
class GuiDrawList;
class InputState;
class NavigationWorld;
class PhysicsBridge;
class PrefsStore;
class Random;
class RenderWorld;
class Scene;
class TweenSystem;
class UiEventSystem;
struct AssetCatalogue;
namespace adnet {
class Network;
}

class EngineServices {
 public:
  // The bound engine; throws std::logic_error when no engine is alive.
  static EngineServices& bound();
  static EngineServices* boundOrNull() noexcept;
  // The fixed step running or last run, numbered across every engine of the
  // process, so that no two fixed steps anywhere share a number.
  static std::uint64_t fixedStepId() noexcept;

  // ---- time (plain reads: every component asks each frame)
  double time() const noexcept { return time_; }          // scaled game time
  double realtime() const noexcept { return realtime_; }  // unscaled
  float deltaTime() const noexcept { return deltaTime_; }
  float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
  double fixedDeltaTime() const noexcept { return fixedDeltaTime_; }
  float timeScale() const noexcept { return timeScale_; }
  void setTimeScale(float s) noexcept { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const noexcept { return frame_; }

  // ---- scenes
  virtual const AssetCatalogue& assets() const noexcept = 0;
  virtual Scene* activeScene() const noexcept = 0;
  virtual Scene& persistentScene() noexcept = 0;
  virtual void loadScene(int index) = 0;
  virtual void loadScene(std::string_view name) = 0;
  virtual std::shared_ptr<AsyncOperation> loadSceneAsync(int index) = 0;
  virtual std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) = 0;

  // ---- objects
  virtual GameObject* createObject(std::string name) = 0;
  virtual void destroy(GameObject* go) = 0;
  virtual void destroy(Component* c) = 0;
  virtual void forEachObject(const std::function<void(GameObject&)>& fn) = 0;  // every loaded scene
  virtual GameObject* findObject(std::string_view nameOrPath) = 0;             // active objects only
  // The first live component (active and enabled) that `matches`.
  virtual Component* findLiveComponent(bool (*matches)(const Component*)) = 0;

  // ---- services (plain reads too: the engine owns them for its life)
  PrefsStore& prefs() noexcept { return *services_.prefs; }
  InputState& input() noexcept { return *services_.input; }
  adnet::Network& adNetwork() noexcept { return *services_.adNetwork; }
  const adnet::Network& adNetwork() const noexcept { return *services_.adNetwork; }
  Random& random() noexcept { return *services_.random; }
  GuiDrawList& gui() noexcept { return *services_.gui; }
  const GuiDrawList& gui() const noexcept { return *services_.gui; }
  UiEventSystem& ui() noexcept { return *services_.ui; }
  const UiEventSystem& ui() const noexcept { return *services_.ui; }
  TweenSystem& tweens() noexcept { return *services_.tweens; }
  PhysicsBridge& physics() noexcept { return *services_.physics; }
  NavigationWorld& navigation() noexcept { return *services_.navigation; }
  // The live render-state components, for the window's renderer.
  RenderWorld& renderWorld() noexcept { return *services_.renderWorld; }
  const RenderWorld& renderWorld() const noexcept { return *services_.renderWorld; }
  int screenWidth() const noexcept { return screenWidth_; }
  int screenHeight() const noexcept { return screenHeight_; }
  virtual void quit() noexcept = 0;

 protected:
  explicit EngineServices(double fixedDeltaTime) noexcept : fixedDeltaTime_(fixedDeltaTime) {}
  ~EngineServices() = default;
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // Makes `e` the bound engine and returns the one it replaces.
  static EngineServices* bind(EngineServices* e) noexcept;
  // A fixed step begins (fixedStepId counts it).
  static void countFixedStep() noexcept;

  // The engine's services, set as it makes them.
  struct Services {
    PrefsStore* prefs = nullptr;
    InputState* input = nullptr;
    adnet::Network* adNetwork = nullptr;
    Random* random = nullptr;
    GuiDrawList* gui = nullptr;
    UiEventSystem* ui = nullptr;
    TweenSystem* tweens = nullptr;
    PhysicsBridge* physics = nullptr;
    NavigationWorld* navigation = nullptr;
    RenderWorld* renderWorld = nullptr;
  };
  Services services_;
  int screenWidth_ = 0, screenHeight_ = 0;

  // The engine's clock, advanced by its frames.
  double time_ = 0, realtime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  std::uint64_t frame_ = 0;
  const double fixedDeltaTime_;

 private:
  friend class Component;
  friend class GameObject;

  // The plumbing objects and components run through (hook lists, scheduler,
  // creation overrides); not for game code.
  virtual void componentCreated(Component& c) = 0;  // the creation overrides
  virtual void becameLive(Component& c) = 0;
  virtual void leftLive(Component& c) = 0;
  virtual void startCoroutine(Component& c, Coroutine co) = 0;
  virtual void stopCoroutines(const Component& c) = 0;
  virtual void invoke(Component& c, std::string_view method, double due, double period) = 0;
  virtual void cancelInvoke(const Component& c, std::string_view method) = 0;  // empty: all
  virtual bool isInvoking(const Component& c, std::string_view method) const = 0;
};

}  // namespace dc
