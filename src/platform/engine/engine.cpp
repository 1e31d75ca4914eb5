/*
 * Builds the engine's subsystems, publishes them as the bound services and drives them through
 * each frame. A frame goes from input and pending starts through UI, fixed steps, updates,
 * coroutines and GUI to deferred destruction and scene switches, with the clocks moved last. The
 * other methods mostly forward to the scene host, the scheduler or the destroy queue, under a
 * Binding where scenes load or enable hooks run. Several engines can be alive at once, and the
 * static list decides which one takes over the binding when the bound one dies.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <vector>

#include "platform/bodies/physics_bridge.h"
#include "platform/core/coroutine.h"
#include "platform/core/log.h"
#include "platform/engine/destroy_queue.h"
#include "platform/engine/field_overrides.h"
#include "platform/engine/hook_lists.h"
#include "platform/core/random.h"
#include "platform/engine/destroy_queue.h"
#include "platform/engine/field_overrides.h"
#include "platform/engine/hook_lists.h"
#include "platform/engine/scene_host.h"
#include "platform/engine/scheduler.h"
#include "platform/media/gui.h"
#include "platform/media/render_world.h"
#include "platform/media/tween.h"
#include "platform/engine/scene_host.h"
#include "platform/navmesh/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/services/adnet.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {
// Slack for rounding in the accumulator. Two frames of 0.01f add up to about 0.0199999996, short
// of 0.02 by less than this, so the fixed step still runs on the second frame.
constexpr double kTimeEpsilon = 1e-9;
// The engines alive, oldest first: between frames the newest is bound.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

// Binds an engine (and its clock for the log) for the length of a frame, a
// scene load or a switch, then gives the binding back, so that engines can
// run side by side.
class Engine::Binding {
 public:
  // Bindings nest: the destructor puts back whatever was bound before, so a component that becomes
  // live during step leaves this engine bound for the rest of the frame.
  explicit Binding(Engine& e) noexcept : previous_(bind(&e)) { Log::setClock(&e.realtime_); }
  ~Binding() { Engine::bindWithClock(previous_); }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  EngineServices* previous_;
};

void Engine::bindWithClock(EngineServices* e) noexcept {
  bind(e);
  // Only engines are ever bound.
  Log::setClock(e ? &static_cast<Engine*>(e)->realtime_ : nullptr);
}


// The field order in the header is the construction order and matters here: the destroy queue
// dereferences hooks_ and scheduler_, the scene host takes the destroy queue, and the overrides
// take the host's catalogue. The base class reads `config` before it is moved from, since bases
// are initialised before members.
Engine::Engine(EngineConfig config)
    : EngineServices(config.fixedDeltaTime),
      config_(std::move(config)),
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
  physics_->setAssets(&scenes_->assets());
  // Plain pointers to objects the unique_ptrs own. The prefs pointer is added below, because its
  // store is built only after this engine is bound.
  services_ = Services{.input = input_.get(),
                       .adNetwork = adnet_.get(),
                       .random = random_.get(),
                       .gui = gui_.get(),
                       .ui = ui_.get(),
                       .tweens = tweens_.get(),
                       .physics = physics_.get(),
                       .navigation = navigation_.get(),
                       .renderWorld = renderWorld_.get()};
  screenWidth_ = config_.screenWidth;
  screenHeight_ = config_.screenHeight;
  liveEngines().push_back(this);
  // Unlike a Binding this one is not given back: a new engine stays bound between frames until a
  // newer one is built or it is destroyed.
  bindWithClock(this);
  persistentScene().setEngine(this);
  prefs_ = std::make_unique<PrefsStore>(config_.prefsFile);
  services_.prefs = prefs_.get();
  // Components made by the scene loader get their overrides through this callback;
  // componentCreated does the same on the engine's own route.
  scenes_->loader().onComponentCreated = [this](Component& c) { overrides_->apply(c); };
  if (config_.loadBuildList) scenes_->loader().loadBuildList();
}

Engine::~Engine() {
  // Tear down without hooks: components may not call into a dying engine.
  scheduler_->clear();
  // Scenes are freed in the body, before the member unique_ptrs go, so component destructors run
  // while the hook lists and the services still exist.
  scenes_->clear();
  if (prefs_) prefs_->flushIfDirty();
  auto& live = liveEngines();
  live.erase(std::find(live.begin(), live.end(), this));
  // The newest engine left takes over, or none. If another engine is bound at this point, its
  // binding stays untouched.
  if (boundOrNull() == this) bindWithClock(live.empty() ? nullptr : live.back());
}

// ---- the frame -------------------------------------------------------------------

void Engine::step(double dt) {
  Binding bound(*this);
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  // Only the scaled delta feeds the fixed steps and time_, while realtime_ takes the raw dt. With
  // timeScale_ at 0 the updates still run, with a delta of 0.
  deltaTime_ = static_cast<float>(dt * timeScale_);

  // Input for the frame.
  input_->beginFrame();
  adnet_->tick(realtime_);
  hooks_->runPendingStarts();
  ui_->process(*this);

  // Fixed steps for the accumulated scaled time.
  fixedAccumulator_ += static_cast<double>(deltaTime_);
  // Read once, so a hook that changes the fixed delta affects the next frame and not this loop.
  const double fixedDt = fixedDeltaTime_;
  // A scaled frame of 0.05 with a fixed delta of 0.02 runs two steps and carries about 0.01 into
  // the next frame. The test for a positive delta keeps a zero from looping forever.
  while (fixedDt > 0 && fixedAccumulator_ + kTimeEpsilon >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    fixedTime_ += fixedDt;
    countFixedStep();
    hooks_->run(HookList::FixedUpdate, [](Component* c) { c->fixedUpdate(); });
    physics_->step(static_cast<float>(fixedDt));
  }

  // Second pass: components that the UI or the fixed steps made live get their start before
  // Update, and so join this frame's Update.
  hooks_->runPendingStarts();
  hooks_->run(HookList::Update, [](Component* c) { c->update(); });
  scheduler_->resumeDue(frame_, time_, realtime_);
  scheduler_->callDue(time_);
  hooks_->run(HookList::LateUpdate, [](Component* c) { c->lateUpdate(); });
  tweens_->advance(*this);
  // Cleared only here, so the list filled by onGUI survives step and can be drawn afterwards.
  gui_->clear();
  hooks_->run(HookList::OnGUI, [](Component* c) { c->onGUI(); });

  // End of frame.
  destroyer_->flush();
  scheduler_->freeStopped();
  scenes_->endOfFrame();
  noteSceneSwitch();
  prefs_->flushIfDirty();

  // The clocks move last, so hooks, coroutines and timed calls of one frame all work with the same
  // time.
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
  Binding bound(*this);
  auto error = scenes_->loadNow(index);
  // Harmless after a failed load: the active scene is then unchanged and nothing is marked stale.
  noteSceneSwitch();
  return error;
}
std::optional<SceneError> Engine::loadSceneNow(std::string_view name) {
  Binding bound(*this);
  auto error = scenes_->loadNow(name);
  noteSceneSwitch();
  return error;
}
void Engine::runScene(std::unique_ptr<Scene> scene) {
  Binding bound(*this);
  // Set before run, which enters the roots into the world and can thereby run their hooks.
  if (scene) scene->setEngine(this);
  scenes_->run(std::move(scene));
  noteSceneSwitch();
}
// Every switch goes through the calls above, and a new scene exists before
// the old one is freed, so two consecutive scenes never share an address.
void Engine::noteSceneSwitch() noexcept {
  if (activeScene() == navigationScene_) return;
  navigationScene_ = activeScene();
  navigation_->markStale();
}
void Engine::loadScene(int index) {
  // The scene is read and built during this call, hence the binding; only the switch waits for the
  // end of the frame.
  Binding bound(*this);
  scenes_->request(index);
}
void Engine::loadScene(std::string_view name) {
  Binding bound(*this);
  scenes_->request(name);
}
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) {
  Binding bound(*this);
  return scenes_->requestAsync(index);
}
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
  Binding bound(*this);
  return scenes_->requestAsync(name);
}
const std::optional<SceneError>& Engine::sceneError() const noexcept { return scenes_->sceneError(); }

GameObject* Engine::createObject(std::string name) { return scenes_->createObject(std::move(name)); }
// Only queues: the object keeps existing until the flush at the end of the frame. Null and
// repeated requests are ignored by the queue.
void Engine::destroy(GameObject* go) { destroyer_->queue(go); }
void Engine::destroy(Component* c) { destroyer_->queue(c); }
void Engine::forEachObject(const std::function<void(GameObject&)>& fn) { scenes_->forEachObject(fn); }
GameObject* Engine::findObject(std::string_view nameOrPath) { return scenes_->findObject(nameOrPath); }
Component* Engine::findComponent(const ClassInfo& info, bool activeOnly) {
  return scenes_->findComponent([&info](const Component& c) { return c.classInfo().isA(info); }, activeOnly);
}
Component* Engine::findLiveComponent(bool (*matches)(const Component*)) {
  return scenes_->findComponent([matches](const Component& c) { return matches(&c); }, true);
}
std::uint64_t Engine::runningCoroutines() const noexcept { return scheduler_->running(); }

// ---- the plumbing of objects and components ---------------------------------------

// The hooks run with this engine bound, so that a component's onEnable and
// onDisable reach its own engine's worlds even between frames.
void Engine::componentCreated(Component& c) { overrides_->apply(c); }
void Engine::becameLive(Component& c) {
  Binding bound(*this);
  hooks_->becameLive(c);
}
void Engine::leftLive(Component& c) {
  Binding bound(*this);
  hooks_->leftLive(c);
}
void Engine::startCoroutine(Component& c, Coroutine co) { scheduler_->start(c, std::move(co)); }
void Engine::stopCoroutines(const Component& c) { scheduler_->stop(c); }
void Engine::invoke(Component& c, std::string_view method, double due, double period) {
  scheduler_->invoke(c, method, due, period);
}
void Engine::cancelInvoke(const Component& c, std::string_view method) { scheduler_->cancel(c, method); }
bool Engine::isInvoking(const Component& c, std::string_view method) const { return scheduler_->isInvoking(c, method); }

void Engine::addFieldOverride(const ClassInfo& cls, const FieldInfo& field, const Json& value) {
  overrides_->add(cls, field, value);
}

}  // namespace dc
