#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/media/tween.h"
#include "platform/services/log.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;

// `--set` values carry no references; assets resolve against the catalogue.
struct OverrideContext : FieldContext {
  const AssetCatalogue& assets;
  explicit OverrideContext(const AssetCatalogue& a) : assets(a) {}
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {
    throw FieldError("object references cannot be set from the command line");
  }
  std::optional<float> asset(std::string_view kind, std::string_view name) override {
    const auto& m = kind == "audio" ? assets.audio : kind == "animation" ? assets.animation : assets.textures;
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }
};
}  // namespace

void WaitAwaiter::await_suspend(Coroutine::Handle h) const noexcept {
  WaitState& w = h.promise().wait;
  Engine* e = Engine::currentOrNull();
  w.kind = kind;
  w.frame = e ? e->frameCount() : 0;
  w.until = kind == WaitKind::GameTime   ? (e ? e->time() : 0) + seconds
            : kind == WaitKind::RealTime ? (e ? e->realtime() : 0) + seconds
                                         : 0;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}
float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(gen_);
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
Engine* Engine::currentOrNull() noexcept { return g_current; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      assets_(AssetCatalogue::load(config_.assetsDir / "assets.json")),
      loader_(config_.assetsDir, &assets_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      adnet_(config_.adFillFloor),
      random_(config_.seed),
      gui_(std::make_unique<GuiDrawList>()),
      ui_(std::make_unique<UiEventSystem>()),
      tweens_(std::make_unique<TweenSystem>()) {
  previous_ = g_current;
  g_current = this;
  Log::setClock(&realtime_);
  prefs_ = std::make_unique<PrefsStore>(config_.prefsFile);
  loader_.onComponentCreated = [this](Component& c) { applyOverrides(c); };
  if (config_.loadBuildList) loader_.loadBuildList();
  for (auto& l : lists_) l.reserve(256);
  coroutines_.reserve(64);
  invocations_.reserve(64);
  pendingStart_.reserve(256);
}

Engine::~Engine() {
  // Tear down without hooks: components may not call into a dying engine.
  coroutines_.clear();
  invocations_.clear();
  active_.reset();
  persistent_.reset();
  pendingLoad_.reset();
  asyncOps_.clear();
  if (prefs_) prefs_->flushIfDirty();
  Log::setClock(previous_ ? &previous_->realtime_ : nullptr);
  g_current = previous_;
}

// ---- the frame -------------------------------------------------------------------

void Engine::step(double dt) {
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  deltaTime_ = static_cast<float>(dt * timeScale_);

  input_.beginFrame();
  adnet_.tick(realtime_);
  runPendingStarts();
  ui_->process(*this);

  fixedAccumulator_ += static_cast<double>(deltaTime_);
  const double fixedDt = config_.fixedDeltaTime;
  while (fixedDt > 0 && fixedAccumulator_ + kTimeEpsilon >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    fixedTime_ += fixedDt;
    runList(HookList::FixedUpdate, [](Component* c) { c->fixedUpdate(); });
    // The physics step and its contact callbacks run here.
  }

  runPendingStarts();
  runList(HookList::Update, [](Component* c) { c->update(); });
  runCoroutines();
  runInvocations();
  runList(HookList::LateUpdate, [](Component* c) { c->lateUpdate(); });
  tweens_->advance(*this);
  gui_->clear();
  runList(HookList::OnGUI, [](Component* c) { c->onGUI(); });
  endOfFrame();

  time_ += static_cast<double>(deltaTime_);
  realtime_ += dt;
}

template <class F>
void Engine::runList(HookList which, F&& call) {
  auto& list = lists_[static_cast<int>(which)];
  if (listDirty_[static_cast<int>(which)]) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->listIndex_[static_cast<int>(which)] = static_cast<std::int32_t>(i);
    listDirty_[static_cast<int>(which)] = false;
  }
  // Components that join during the pass wait for the next frame; ones that
  // leave are nulled out and skipped.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = list[i]) call(c);
}

void Engine::runPendingStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c) continue;
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    if (c->info_->hooks & hook::Start) c->start();
    if (c->live_ && !c->destroyQueued_) addToLists(*c);
  }
  pendingStart_.clear();
}

void Engine::addToLists(Component& c) {
  static constexpr std::uint32_t bits[] = {hook::FixedUpdate, hook::Update, hook::LateUpdate, hook::OnGUI};
  for (int l = 0; l < static_cast<int>(HookList::Count); ++l) {
    if (!(c.info_->hooks & bits[l]) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<std::int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
}

void Engine::removeFromLists(Component& c) {
  for (int l = 0; l < static_cast<int>(HookList::Count); ++l) {
    const std::int32_t i = c.listIndex_[l];
    if (i < 0) continue;
    lists_[l][static_cast<std::size_t>(i)] = nullptr;
    c.listIndex_[l] = -1;
    listDirty_[l] = true;
  }
}

void Engine::componentBecameLive(Component& c) {
  c.live_ = true;
  if (c.info_->hooks & hook::OnEnable) c.onEnable();
  if (!c.live_) return;  // the hook disabled it again
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.emplace_back(&c);
    }
  } else {
    addToLists(c);
  }
}

void Engine::componentLeftLive(Component& c) {
  c.live_ = false;
  removeFromLists(c);
  if (c.info_->hooks & hook::OnDisable) c.onDisable();
}

// ---- timed sequences and delayed calls --------------------------------------------

void Engine::startCoroutine(Component& owner, Coroutine co) {
  if (!co.valid()) return;
  if (!owner.owner_ || !owner.owner_->activeInHierarchy() || owner.destroyQueued_) {
    Log::write("Coroutine couldn't be started because the game object '" +
               (owner.owner_ ? owner.owner_->name() : std::string("?")) + "' is inactive!");
    return;
  }
  coroutines_.push_back(Running{std::move(co), Ref<Component>(&owner)});
  const std::size_t i = coroutines_.size() - 1;
  coroutines_[i].co.resume();  // runs to its first wait
  if (coroutines_[i].co.done()) coroutines_[i].dead = true;
}

void Engine::stopCoroutines(const Component& owner) {
  // Frames are freed later, when no sequence is running.
  for (auto& r : coroutines_)
    if (r.owner.get() == &owner && !r.dead) r.dead = coroutinesStopped_ = true;
}

std::uint64_t Engine::runningCoroutines() const noexcept {
  std::uint64_t n = 0;
  for (const auto& r : coroutines_)
    if (!r.dead && r.owner) ++n;
  return n;
}

void Engine::runCoroutines() {
  const std::size_t n = coroutines_.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < n; ++i) {
    Running& r = coroutines_[i];
    if (r.dead) {
      anyDead = true;
      continue;
    }
    if (!r.owner) {
      r.dead = anyDead = true;
      continue;
    }
    const WaitState& w = r.co.waitState();
    if (w.frame >= frame_) continue;
    if (w.kind == WaitKind::GameTime && time_ + kTimeEpsilon < w.until) continue;
    if (w.kind == WaitKind::RealTime && realtime_ + kTimeEpsilon < w.until) continue;
    r.co.resume();  // may start sequences: `r` may move
    if (coroutines_[i].co.done()) coroutines_[i].dead = anyDead = true;
  }
  if (anyDead || coroutinesStopped_) {
    std::erase_if(coroutines_, [](const Running& r) { return r.dead; });
    coroutinesStopped_ = false;
  }
}

void Engine::scheduleInvoke(Component& owner, std::string_view method, double delay, double period) {
  const MethodInfo* m = owner.info_->findMethod(method);
  if (!m) {
    Log::write("Trying to Invoke method: " + owner.className() + "." + std::string(method) + " couldn't be called.");
    return;
  }
  if (m->arg != ArgKind::None) {
    Log::write("Invoke " + owner.className() + "." + std::string(method) + ": the method takes " + argKindName(m->arg));
    return;
  }
  invocations_.push_back(Invocation{Ref<Component>(&owner), m, time_ + std::max(0.0, delay), period});
}

void Engine::cancelInvokes(const Component& owner, std::string_view method) {
  for (auto& iv : invocations_)
    if (iv.owner.get() == &owner && (method.empty() || iv.method->name == method)) iv.dead = true;
}

bool Engine::isInvoking(const Component& owner, std::string_view method) const {
  for (const auto& iv : invocations_)
    if (!iv.dead && iv.owner.get() == &owner && (method.empty() || iv.method->name == method)) return true;
  return false;
}

void Engine::runInvocations() {
  const std::size_t n = invocations_.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < n; ++i) {
    Invocation& iv = invocations_[i];
    if (iv.dead) {
      anyDead = true;
      continue;
    }
    Component* c = iv.owner.get();
    if (!c || c->destroyQueued_) {
      iv.dead = anyDead = true;
      continue;
    }
    if (time_ + kTimeEpsilon < iv.due) continue;
    const MethodInfo* m = iv.method;
    if (iv.period < 0) {
      iv.dead = anyDead = true;
    } else {
      iv.due += std::max(iv.period, 1e-6);
      if (iv.due < time_) iv.due = time_;
    }
    m->call(*c, Arg{});  // may schedule more: `iv` may move
  }
  if (anyDead) std::erase_if(invocations_, [](const Invocation& iv) { return iv.dead; });
}

// ---- objects ---------------------------------------------------------------------

GameObject* Engine::createObject(std::string name) {
  Scene* s = active_ ? active_.get() : persistent_.get();
  GameObject* go = s->addRoot(std::make_unique<GameObject>(std::move(name)));
  go->enterWorld();
  return go;
}

void Engine::destroy(GameObject* go) {
  if (!go || go->destroyQueued_) return;
  go->destroyQueued_ = true;
  destroyObjects_.emplace_back(go);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  destroyComponents_.emplace_back(c);
}

void Engine::destroyNow(GameObject* go) {
  go->destroyQueued_ = true;
  // onDisable over the subtree, then onDestroy for what was ever awake.
  go->forEach([this](GameObject& g) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      stopCoroutines(c);
      if (c.live_) componentLeftLive(c);
    }
  });
  go->forEach([](GameObject& g) {
    g.inWorld_ = false;
    g.activeInHierarchy_ = false;
  });
  go->forEach([this](GameObject& g) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      c.destroyQueued_ = true;
      cancelInvokes(c, {});
      if (c.awoken_ && (c.info_->hooks & hook::OnDestroy)) c.onDestroy();
    }
  });
  std::unique_ptr<GameObject> owned;
  if (go->parent_) {
    owned = go->parent_->detachChild(go);
  } else if (go->scene_) {
    owned = go->scene_->removeRoot(go);
  }
  // `owned` frees the tree here; every Ref to it reads as empty from now on.
}

void Engine::destroyComponentNow(Component* c) {
  stopCoroutines(*c);
  if (c->live_) componentLeftLive(*c);
  cancelInvokes(*c, {});
  c->destroyQueued_ = true;
  if (c->awoken_ && (c->info_->hooks & hook::OnDestroy)) c->onDestroy();
  auto& v = c->owner_->components_;
  std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (std::size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->forEach(fn);
  }
}

GameObject* Engine::findObject(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    for (Scene* s : {active_.get(), persistent_.get()}) {
      if (!s) continue;
      GameObject* g = s->findPath(nameOrPath);
      if (g && g->activeInHierarchy()) return g;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  forEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && g.name() == nameOrPath) found = &g;
  });
  return found;
}

Component* Engine::findComponent(const ClassInfo& info, bool activeOnly) {
  Component* found = nullptr;
  forEachObject([&](GameObject& g) {
    if (found) return;
    for (const auto& c : g.components_)
      if (!c->destroyQueued_ && c->info_->isA(info) && (!activeOnly || c->live_)) {
        found = c.get();
        return;
      }
  });
  return found;
}

void Engine::applyOverrides(Component& c) {
  if (overrides_.empty()) return;
  OverrideContext ctx(assets_);
  for (const auto& o : overrides_)
    if (c.info_->isA(*o.cls)) {
      try {
        o.field->read(c, o.value, ctx);
      } catch (const FieldError& e) {
        Log::write("--set " + o.cls->name + "." + o.field->name + ": " + e.what());
      }
    }
}

// ---- scenes ------------------------------------------------------------------------

std::optional<SceneError> Engine::prepare(const BuildEntry* e, std::string_view what, std::unique_ptr<Scene>& out) {
  if (!e) return SceneError("assets/scenes/build.json", "", "no scene " + std::string(what) + " in the build list");
  try {
    out = loader_.loadScene(*e);
  } catch (const SceneError& err) {
    return err;
  }
  return std::nullopt;
}

std::optional<SceneError> Engine::loadSceneNow(int index) {
  std::unique_ptr<Scene> s;
  if (auto err = prepare(loader_.entry(index), "with build index " + std::to_string(index), s)) {
    sceneError_ = err;
    return err;
  }
  switchTo(std::move(s));
  return std::nullopt;
}

std::optional<SceneError> Engine::loadSceneNow(std::string_view name) {
  std::unique_ptr<Scene> s;
  if (auto err = prepare(loader_.entry(name), "named \"" + std::string(name) + "\"", s)) {
    sceneError_ = err;
    return err;
  }
  switchTo(std::move(s));
  return std::nullopt;
}

void Engine::runScene(std::unique_ptr<Scene> scene) { switchTo(std::move(scene)); }

void Engine::requestLoad(const BuildEntry* e, std::string_view what) {
  std::unique_ptr<Scene> s;
  if (auto err = prepare(e, what, s)) {
    Log::write("scene load failed: " + std::string(err->what()));
    sceneError_ = err;
    return;
  }
  pendingLoad_ = PendingLoad{std::move(s), nullptr};
}

void Engine::loadScene(int index) { requestLoad(loader_.entry(index), "with build index " + std::to_string(index)); }
void Engine::loadScene(std::string_view name) {
  requestLoad(loader_.entry(name), "named \"" + std::string(name) + "\"");
}

std::shared_ptr<AsyncOperation> Engine::requestAsync(const BuildEntry* e, std::string_view what) {
  auto op = std::make_shared<AsyncOperation>();
  if (auto err = prepare(e, what, op->scene_)) {
    Log::write("scene load failed: " + std::string(err->what()));
    sceneError_ = err;
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  asyncOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) {
  return requestAsync(loader_.entry(index), "with build index " + std::to_string(index));
}
std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
  return requestAsync(loader_.entry(name), "named \"" + std::string(name) + "\"");
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) {
    // Unload with hooks; what the hooks create in the dying scene dies with it.
    Scene* dying = old.get();
    active_.reset();
    while (!dying->roots_.empty()) destroyNow(dying->roots_.back().get());
    old.reset();
  }
  active_ = std::move(next);
  // Hooks may move roots away (to the persistent scene) or add new ones:
  // walk a snapshot.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(active_->roots_.size());
  for (const auto& r : active_->roots_) roots.emplace_back(r.get());
  for (const auto& r : roots)
    if (GameObject* g = r.get(); g && !g->inWorld_) g->enterWorld();
}

void Engine::endOfFrame() {
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
    if (Component* c = destroyComponents_[i].get()) destroyComponentNow(c);
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
    if (GameObject* g = destroyObjects_[i].get()) destroyNow(g);
  destroyObjects_.clear();
  // Free the frames of sequences stopped since the timed-sequence phase.
  if (coroutinesStopped_) {
    std::erase_if(coroutines_, [](const Running& r) { return r.dead; });
    coroutinesStopped_ = false;
  }

  // Background loads: progress rises to 0.9 and holds until activation is allowed.
  for (auto& op : asyncOps_) {
    if (op->done_) continue;
    op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
    if (op->progress_ >= 0.9f && op->allowSceneActivation && !pendingLoad_)
      pendingLoad_ = PendingLoad{std::move(op->scene_), op};
  }
  if (pendingLoad_) {
    PendingLoad p = std::move(*pendingLoad_);
    pendingLoad_.reset();
    if (p.op) std::erase(asyncOps_, p.op);
    switchTo(std::move(p.scene));
    if (p.op) {
      p.op->progress_ = 1;
      p.op->done_ = true;
    }
  }
  prefs_->flushIfDirty();
}

}  // namespace dc
