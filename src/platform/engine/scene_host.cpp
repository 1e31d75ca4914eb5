/*
 * Owns the active and the persistent scene and carries out the switches between scenes. Every load
 * first builds the new scene in full through prepare; loadNow then switches at once, while request
 * and requestAsync leave the switch to endOfFrame. All of them end in switchTo, which unloads the
 * old scene with its hooks and enters the new roots into the world. Look-ups go through the active
 * scene first and the persistent one second.
 */
#include "platform/engine/scene_host.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/engine/destroy_queue.h"

namespace dc {

namespace {
std::string byIndex(int index) { return fmt::format("with build index {}", index); }
std::string byName(std::string_view name) { return fmt::format("named \"{}\"", name); }
}  // namespace

SceneHost::SceneHost(const std::filesystem::path& assetsDir, DestroyQueue& destroyer)
    : destroyer_(destroyer),
      assets_(AssetCatalogue::load(assetsDir / "assets.json")),
      loader_(assetsDir, &assets_),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneHost::~SceneHost() = default;

// Frees the scenes without going through the destroy queue, so its onDisable and onDestroy calls
// do not happen. Afterwards both scene pointers are null, which the look-ups below allow for.
void SceneHost::clear() {
  GameObject::hierarchyChanged();
  active_.reset();
  persistent_.reset();
  pendingLoad_.reset();
  asyncOps_.clear();
}

// ---- switching ---------------------------------------------------------------------

std::optional<SceneError> SceneHost::prepare(const BuildEntry* e, std::string_view what, std::unique_ptr<Scene>& out) {
  // A null entry means the build list has no such scene. `out` is filled only on success, and a
  // SceneError from the loader becomes the return value.
  if (!e) return SceneError("assets/scenes/build.json", "", fmt::format("no scene {} in the build list", what));
  try {
    out = loader_.loadScene(*e);
  } catch (const SceneError& err) {
    return err;
  }
  return std::nullopt;
}

std::optional<SceneError> SceneHost::loadNow(const BuildEntry* e, std::string_view what) {
  std::unique_ptr<Scene> s;
  // The running scene is not touched until the new one is complete, so a failed load leaves it in
  // place.
  if (auto err = prepare(e, what, s)) {
    sceneError_ = err;
    return err;
  }
  switchTo(std::move(s));
  return std::nullopt;
}

std::optional<SceneError> SceneHost::loadNow(int index) { return loadNow(loader_.entry(index), byIndex(index)); }
std::optional<SceneError> SceneHost::loadNow(std::string_view name) {
  return loadNow(loader_.entry(name), byName(name));
}

void SceneHost::run(std::unique_ptr<Scene> scene) { switchTo(std::move(scene)); }

void SceneHost::request(const BuildEntry* e, std::string_view what) {
  std::unique_ptr<Scene> s;
  if (auto err = prepare(e, what, s)) {
    Log::write(fmt::format("scene load failed: {}", err->what()));
    sceneError_ = err;
    return;
  }
  // The last request of a frame wins: an earlier pending scene is freed here without ever entering
  // the world.
  pendingLoad_ = PendingLoad{std::move(s), nullptr};
}

void SceneHost::request(int index) { request(loader_.entry(index), byIndex(index)); }
void SceneHost::request(std::string_view name) { request(loader_.entry(name), byName(name)); }

std::shared_ptr<AsyncOperation> SceneHost::requestAsync(const BuildEntry* e, std::string_view what) {
  auto op = std::make_shared<AsyncOperation>();
  // The scene is built during this call and parked in the operation; the frames that follow only
  // raise the progress.
  if (auto err = prepare(e, what, op->scene_)) {
    Log::write(fmt::format("scene load failed: {}", err->what()));
    sceneError_ = err;
    // A failed operation counts as done at once and never joins asyncOps_, so code waiting for
    // done_ does not hang.
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  asyncOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneHost::requestAsync(int index) {
  return requestAsync(loader_.entry(index), byIndex(index));
}
std::shared_ptr<AsyncOperation> SceneHost::requestAsync(std::string_view name) {
  return requestAsync(loader_.entry(name), byName(name));
}

void SceneHost::switchTo(std::unique_ptr<Scene> next) {
  // active_ is null while the old scene unloads, so an object made through createObject by one of
  // its hooks lands in the persistent scene and survives the switch.
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) {
    // Unload with hooks; what the hooks create in the dying scene dies with it.
    Scene* dying = old.get();
    while (GameObject* last = dying->lastRoot()) destroyer_.destroyNow(last);
    old.reset();
  }
  active_ = std::move(next);
  GameObject::hierarchyChanged();  // the look-ups walk another scene
  // Hooks may move roots away (to the persistent scene) or add new ones:
  // walk a snapshot.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(active_->roots().size());
  // Refs instead of raw pointers, because the hooks of one root may free a later one, which then
  // reads as empty. The inWorld_ test below skips roots that a hook has already brought in.
  for (const auto& r : active_->roots()) roots.emplace_back(r.get());
  for (const auto& r : roots)
    if (GameObject* g = r.get(); g && !g->inWorld_) g->enterWorld();
}

void SceneHost::endOfFrame() {
  // Background loads: progress rises to 0.9 and holds until activation is allowed.
  for (auto& op : asyncOps_) {
    if (op->done_) continue;
    // From 0 the progress goes 0.3, 0.6, 0.9, so a load is ready at the third end of frame. The
    // clamp holds it at 0.9 while activation is not allowed.
    op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
    // One switch per frame: if a load is already pending, a second ready operation stays at 0.9
    // and tries again next frame.
    if (op->progress_ >= 0.9f && op->allowSceneActivation && !pendingLoad_)
      pendingLoad_ = PendingLoad{std::move(op->scene_), op};
  }
  if (pendingLoad_) {
    PendingLoad p = std::move(*pendingLoad_);
    // Emptied before the switch, since hooks run by switchTo may request another scene. That
    // request then stays pending until the next end of frame instead of being wiped.
    pendingLoad_.reset();
    if (p.op) std::erase(asyncOps_, p.op);
    switchTo(std::move(p.scene));
    if (p.op) {
      // Reported as done only after the new scene's roots have entered the world.
      p.op->progress_ = 1;
      p.op->done_ = true;
    }
  }
}

// ---- objects ---------------------------------------------------------------------

GameObject* SceneHost::createObject(std::string name) {
  // With no active scene, as before the first load, the object goes to the persistent one.
  Scene* s = active_ ? active_.get() : persistent_.get();
  GameObject* go = s->addRoot(std::make_unique<GameObject>(std::move(name)));
  go->enterWorld();
  return go;
}

void SceneHost::forEachObject(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()})
    if (s) s->forEachRoot([&](GameObject& r) { r.forEach(fn); });
}

GameObject* SceneHost::findObject(std::string_view nameOrPath) const {
  // A slash makes it a path, such as "Canvas/Panel"; anything else is compared with object names.
  // An inactive path match in the active scene does not end the search, as the persistent scene is
  // tried next.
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
    // The walk cannot stop early, so the test on `found` keeps the first match.
    if (!found && g.activeInHierarchy() && g.name() == nameOrPath) found = &g;
  });
  return found;
}

Component* SceneHost::findComponent(const std::function<bool(const Component&)>& matches, bool activeOnly) const {
  Component* found = nullptr;
  forEachObject([&](GameObject& g) {
    if (found) return;
    // Components queued for destruction stay attached until the end of the frame, so they are
    // filtered out here.
    for (const auto& c : g.components())
      if (!c->destroyQueued() && (!activeOnly || c->isActiveAndEnabled()) && matches(*c)) {
        found = c.get();
        return;
      }
  });
  return found;
}

}  // namespace dc
