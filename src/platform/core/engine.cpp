/*
 * Builds the engine's services, runs its frames and passes scene and object requests to the scene
 * host and the destroy queue. step() takes input first, then fixed steps, updates, coroutines,
 * delayed calls, late updates, tweens and GUI, and leaves destruction and scene switches to the
 * end, once the hooks have run. Engines in one process form a chain: the newest is the current
 * one, and its destructor hands that place back to the one before it.
 */
#include "platform/core/engine.h"

#include <stdexcept>

#include "platform/bodies/physics_bridge.h"
#include "platform/core/destroy_queue.h"
#include "platform/core/field_overrides.h"
#include "platform/core/hook_lists.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/media/render_world.h"
#include "platform/media/tween.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/scene_host.h"
#include "platform/services/adnet.h"
#include "platform/services/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {
Engine* g_current = nullptr;
std::uint64_t g_fixedSteps = 0;  // of every engine
// Slack for the fixed-step test in step(), where the accumulator can fall just short of a whole
// step through rounding.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
Engine* Engine::currentOrNull() noexcept { return g_current; }
std::uint64_t Engine::fixedStepId() noexcept { return g_fixedSteps; }

// Members are built in the order the class declares them, so the hook lists and scheduler exist
// before the destroy queue takes references to them, and the scene host before the overrides read
// its assets.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      hooks_(std::make_unique<HookLists>()),
      renderWorld_(std::make_unique<RenderWorld>()),
      scheduler_(std::make_unique<Scheduler>()),
      destroyer_(std::make_unique<DestroyQueue>(*hooks_, *scheduler_)),
      scenes_(std::make_unique<SceneHost>(config_.assetsDir, *destroyer_)),
      overrides_(std::make_unique<FieldOverrides>(scenes_->assets())),
      input_(std::make_unique<InputState>()),
      adnet_(std::make_unique<adnet::Network>(config_.adFillFloor)),
      random_(std::make_unique<Random>(config_.seed)),
      gui_(std::make_unique<GuiDrawList>()),
      ui_(std::make_unique<UiEventSystem>()),
      tweens_(std::make_unique<TweenSystem>()),
      physics_(std::make_unique<PhysicsBridge>()),
      navigation_(std::make_unique<NavigationWorld>()) {
  // The physics bridge is declared after the scene host and so is destroyed before it; the asset
  // pointer stays valid for the bridge's life.
  physics_->setAssets(&scenes_->assets());
  // The destructor restores this engine, so nested engines must end in reverse order of their
  // creation.
  previous_ = g_current;
  g_current = this;
  Log::setClock(&realtime_);
  prefs_ = std::make_unique<PrefsStore>(config_.prefsFile);
  // Must be set before any scene is loaded, or the components of that scene would miss their
  // overrides.
  scenes_->loader().onComponentCreated = [this](Component& c) { overrides_->apply(c); };
  if (config_.loadBuildList) scenes_->loader().loadBuildList();
}

Engine::~Engine() {
  // Tear down without hooks: components may not call into a dying engine.
  scheduler_->clear();
  // The scheduler is emptied first, while the components its coroutines and calls refer to still
  // exist.
  scenes_->clear();
  if (prefs_) prefs_->flushIfDirty();
  // The log holds a pointer to this engine's realtime_, so it must be moved off before the member
  // goes away.
  Log::setClock(previous_ ? &previous_->realtime_ : nullptr);
  g_current = previous_;
}

// ---- the frame -------------------------------------------------------------------

void Engine::step(double dt) {
  // Counted before anything runs, so the first frame is number 1. The clocks advance only at the
  // end: throughout a frame time_ and realtime_ hold the values from its start, while the deltas
  // are already the new ones.
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  deltaTime_ = static_cast<float>(dt * timeScale_);

  // Input for the frame.
  input_->beginFrame();
  adnet_->tick(realtime_);
  // Starts run here so that components are started before UI events and fixed steps reach them.
  hooks_->runPendingStarts();
  ui_->process(*this);

  // Fixed steps for the accumulated scaled time.
  fixedAccumulator_ += static_cast<double>(deltaTime_);
  const double fixedDt = config_.fixedDeltaTime;
  // Runs as many whole steps as have built up and carries the rest over: with steps of 0.02, a
  // frame of 0.05 runs two and leaves about 0.01. A dt of 0.02 becomes 0.01999999955 as a float,
  // which the slack still accepts as a step. A time scale of 0 adds nothing, and the fixedDt > 0
  // test prevents an endless loop.
  while (fixedDt > 0 && fixedAccumulator_ + kTimeEpsilon >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    fixedTime_ += fixedDt;
    // Counted before the hooks, so fixedUpdate and the physics step that follows see the same
    // fixedStepId().
    ++g_fixedSteps;
    hooks_->run(HookList::FixedUpdate, [](Component* c) { c->fixedUpdate(); });
    physics_->step(static_cast<float>(fixedDt));
  }

  // Again, for components that became live during UI events or fixed steps: start has to come
  // before their first update.
  hooks_->runPendingStarts();
  hooks_->run(HookList::Update, [](Component* c) { c->update(); });
  scheduler_->resumeDue(frame_, time_, realtime_);
  scheduler_->callDue(time_);
  hooks_->run(HookList::LateUpdate, [](Component* c) { c->lateUpdate(); });
  tweens_->advance(*this);
  // Cleared just before the GUI hooks, so the list holds one frame's drawing and stays readable
  // after step() returns.
  gui_->clear();
  hooks_->run(HookList::OnGUI, [](Component* c) { c->onGUI(); });

  // End of frame.
  destroyer_->flush();
  scheduler_->freeStopped();
  scenes_->endOfFrame();
  // The scene host may have switched scenes in endOfFrame(), so the check comes after it.
  noteSceneSwitch();
  prefs_->flushIfDirty();

  time_ += static_cast<double>(deltaTime_);
  realtime_ += dt;
}

// ---- scenes and objects: the scene host does the work ------------------------------

const SceneLoader& Engine::loader() const noexcept { return scenes_->loader(); }
SceneLoader& Engine::loader() noexcept { return scenes_->loader(); }
const AssetCatalogue& Engine::assets() const noexcept { return scenes_->assets(); }
Scene* Engine::activeScene() const noexcept { return scenes_->activeScene(); }
Scene& Engine::persistentScene() noexcept { return scenes_->persistentScene(); }
const Scene& Engine::persistentScene() const noexcept { return scenes_->persistentScene(); }
std::optional<SceneError> Engine::loadSceneNow(int index) {
  auto error = scenes_->loadNow(index);
  noteSceneSwitch();
  return error;
}
std::optional<SceneError> Engine::loadSceneNow(std::string_view name) {
  auto error = scenes_->loadNow(name);
  noteSceneSwitch();
  return error;
}
void Engine::runScene(std::unique_ptr<Scene> scene) {
  scenes_->run(std::move(scene));
  noteSceneSwitch();
}
// Every switch goes through the calls above, and a new scene exists before
// the old one is freed, so two consecutive scenes never share an address.
void Engine::noteSceneSwitch() noexcept {
  // A load that failed leaves the running scene in place, so the pointers match and the navigation
  // mesh is kept.
  if (activeScene() == navigationScene_) return;
  navigationScene_ = activeScene();
  navigation_->markStale();
}
// Only a request: the running scene stays until the scene host's end-of-frame work, so the caller
// can finish its frame.
void Engine::loadScene(int index) { scenes_->request(index); }
void Engine::loadScene(std::string_view name) { scenes_->request(name); }
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) { return scenes_->requestAsync(index); }
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) { return scenes_->requestAsync(name); }
const std::optional<SceneError>& Engine::sceneError() const noexcept { return scenes_->sceneError(); }

GameObject* Engine::createObject(std::string name) { return scenes_->createObject(std::move(name)); }
// Only queued: step() flushes the queue after the frame's last hooks, so pointers held by running
// hooks are not cut off midway.
void Engine::destroy(GameObject* go) { destroyer_->queue(go); }
void Engine::destroy(Component* c) { destroyer_->queue(c); }
void Engine::forEachObject(const std::function<void(GameObject&)>& fn) { scenes_->forEachObject(fn); }
GameObject* Engine::findObject(std::string_view nameOrPath) { return scenes_->findObject(nameOrPath); }
Component* Engine::findComponent(const ClassInfo& info, bool activeOnly) {
  return scenes_->findComponent([&info](const Component& c) { return c.classInfo().isA(info); }, activeOnly);
}
std::uint64_t Engine::runningCoroutines() const noexcept { return scheduler_->running(); }

void Engine::addFieldOverride(const ClassInfo& cls, const FieldInfo& field, const Json& value) {
  overrides_->add(cls, field, value);
}

}  // namespace dc
