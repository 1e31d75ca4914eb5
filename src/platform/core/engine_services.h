#pragma once
// The engine as the layers below it see it: time, the scenes, object
// look-ups and the services, as virtual calls. The engine (platform/engine)
// is the one implementation; everything under it reaches it through here, so
// no include runs up to it.
//
// An object reaches the engine that runs its scene (GameObject::engine()).
// The static facades that have no object (Time, SceneManager, Prefs, Input,
// Screen, GameObject::find*) reach the bound engine: the one whose frame,
// scene load or scene switch is running, else the newest one alive. Two
// engines can run side by side in one process: each binds itself while it
// works, and every scene knows its own.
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
class PhysicsWorld;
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

  // ---- time
  virtual double time() const noexcept = 0;      // scaled game time
  virtual double realtime() const noexcept = 0;  // unscaled
  virtual float deltaTime() const noexcept = 0;
  virtual float unscaledDeltaTime() const noexcept = 0;
  virtual double fixedDeltaTime() const noexcept = 0;
  virtual float timeScale() const noexcept = 0;
  virtual void setTimeScale(float s) noexcept = 0;
  virtual std::uint64_t frameCount() const noexcept = 0;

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

  // ---- services
  virtual PrefsStore& prefs() noexcept = 0;
  virtual InputState& input() noexcept = 0;
  virtual adnet::Network& adNetwork() noexcept = 0;
  virtual Random& random() noexcept = 0;
  virtual GuiDrawList& gui() noexcept = 0;
  virtual UiEventSystem& ui() noexcept = 0;
  virtual TweenSystem& tweens() noexcept = 0;
  virtual PhysicsWorld& physics() noexcept = 0;
  virtual NavigationWorld& navigation() noexcept = 0;
  virtual RenderWorld& renderWorld() noexcept = 0;
  virtual int screenWidth() const noexcept = 0;
  virtual int screenHeight() const noexcept = 0;
  virtual void quit() noexcept = 0;

 protected:
  EngineServices() = default;
  ~EngineServices() = default;
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // Makes `e` the bound engine and returns the one it replaces.
  static EngineServices* bind(EngineServices* e) noexcept;
  // A fixed step begins (fixedStepId counts it).
  static void countFixedStep() noexcept;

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
