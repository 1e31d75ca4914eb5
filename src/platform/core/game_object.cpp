/*
 * Keeps a tree of objects in step with its scene, its active state and its cached world
 * transforms. An owning pointer passes from one parent or scene to the next when an object is
 * moved. Activity flows down through propagateActive, which wakes components and tells the engine
 * which became or stopped being live. Setters mark a subtree stale and the next read recomputes
 * it. Changes to tags, activity and parents raise epochs, which TagLookup compares to reuse an
 * earlier answer.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <map>

#include "platform/core/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace dc {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Memory only: hooks ran when the object was destroyed through the engine.
  children_.clear();
  // Both are cleared by hand to fix the order: left alone, members die in reverse order of
  // declaration, which would free the components before the children.
  components_.clear();
}

EngineServices& GameObject::engine() const {
  if (scene_)
    if (EngineServices* e = scene_->engine()) return *e;
  return EngineServices::bound();
}
EngineServices* GameObject::engineOrNull() const noexcept {
  EngineServices* e = scene_ ? scene_->engine() : nullptr;
  return e ? e : EngineServices::boundOrNull();
}

GameObject* GameObject::create(std::string name) { return EngineServices::bound().createObject(std::move(name)); }

void GameObject::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // A scene owns only roots, so passing a child moves its whole tree, siblings included.
  GameObject* r = go->root();
  Scene& keep = go->engine().persistentScene();
  if (r->scene_ == &keep || !r->scene_) return;
  auto owned = r->scene_->removeRoot(r);
  if (owned) keep.addRoot(std::move(owned));
}

void GameObject::destroy(GameObject* go) {
  if (go) go->engine().destroy(go);
}
void GameObject::destroy(Component* c) {
  if (c) c->engine().destroy(c);
}
GameObject* GameObject::find(std::string_view nameOrPath) { return EngineServices::bound().findObject(nameOrPath); }

namespace {
// The epochs of the tags asked about (std::map: an entry's address is stable).
std::map<std::string, std::uint64_t, std::less<>>& tagEpochs() {
  static std::map<std::string, std::uint64_t, std::less<>> epochs;
  return epochs;
}
}  // namespace

const std::uint64_t& GameObject::tagEpoch(std::string_view tag) {
  auto& epochs = tagEpochs();
  auto it = epochs.find(tag);
  if (it == epochs.end()) it = epochs.emplace(std::string(tag), 0).first;
  return it->second;
}

void GameObject::bumpTagEpoch(std::string_view tag) noexcept {
  auto& epochs = tagEpochs();
  if (epochs.empty()) return;
  if (auto it = epochs.find(tag); it != epochs.end()) ++it->second;
}

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  // Both tags need a bump: a look-up for the old one may hold this object, and a look-up for the
  // new one may now have to return it.
  bumpTagEpoch(tag_);
  tag_ = std::move(t);
  bumpTagEpoch(tag_);
}

GameObject* TagLookup::get() {
  if (!tagEpoch_) tagEpoch_ = &GameObject::tagEpoch(tag_);
  // Equal epochs allow reuse, yet found_ is still tested: if it reads null while none_ is false,
  // the object has gone and the scenes are walked again.
  if (looked_ && *tagEpoch_ == seenTag_ && GameObject::hierarchyEpoch() == seenHierarchy_) {
    if (GameObject* g = found_.get()) return g;
    if (none_) return nullptr;
  }
  GameObject* g = GameObject::findWithTag(tag_);
  found_ = g;
  none_ = !g;
  looked_ = true;
  seenTag_ = *tagEpoch_;
  seenHierarchy_ = GameObject::hierarchyEpoch();
  return g;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  EngineServices::bound().forEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && g.tag_ == tag) found = &g;
  });
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  EngineServices::bound().forEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && g.tag_ == tag) out.push_back(&g);
  });
  return out;
}

Component* GameObject::findLiveComponent(bool (*matches)(const Component*)) {
  return EngineServices::bound().findLiveComponent(matches);
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (!inWorld_) return;  // a tree still being built: hooks run when it enters the world
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::propagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  activeChanged();
  EngineServices& e = engine();
  if (now) {
    // Components may be added by hooks: index, don't iterate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyQueued_) continue;
      if (!c->awoken_) {
        // Set before the call, so a hook that toggles the object does not cause a second awake.
        c->awoken_ = true;
        if (c->info_->hooks & hook::Awake) c->awake();
        if (!activeInHierarchy_) return;  // the hook deactivated us
      }
      if (c->enabled_ && !c->live_) e.becameLive(*c);
      // Going live can switch the object off again. The nested call has then already taken the
      // subtree down, and carrying on would make more components live under an inactive object.
      if (!activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      children_[i]->propagateActive(activeInHierarchy_);
      if (!activeInHierarchy_) return;
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      e.stopCoroutines(*c);
      if (c->live_) e.leftLive(*c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagateActive(false);
  }
}

void GameObject::enterWorld() {
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.inWorld_ = true;
    for (auto& ch : g.children_) mark(*ch);
  };
  // The whole subtree is marked before the first hook runs, since setActive and addComponent hold
  // hooks back on objects outside the world, and an awake may call them on a descendant.
  mark(*this);
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  // isChildOf does not count the object itself, hence the separate test. Without both, an object
  // could end up owning itself through a cycle.
  if (newParent == parent_ || newParent == this || (newParent && newParent->isChildOf(this))) return;
  // World values are read now because detaching clears parent_ and makes them recompute without
  // it.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    self = parent_->detachChild(this);
  } else if (scene_) {
    self = scene_->removeRoot(this);
  }
  if (!self) return;
  if (newParent) {
    newParent->attachChild(std::move(self));
  } else if (scene_) {
    scene_->addRoot(std::move(self));
  } else {
    return;  // not in a scene: nothing can own it (never happens for live objects)
  }
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Per axis, world scale is the product of the local scales, so it is divided by the new
    // parent's: 6 under a parent of 2 gives 3. Where the parent's is 0, the world value is used as
    // it is to avoid dividing by zero.
    setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  if (inWorld_) propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::attachChild(std::unique_ptr<GameObject> child) {
  hierarchyChanged();
  child->parent_ = this;
  child->markTransformStale();
  child->setSceneRecursive(scene_);
  children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  hierarchyChanged();
  // Ownership is moved out before the erase, which would otherwise delete the child.
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  owned->markTransformStale();
  return owned;
}

void GameObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->setSceneRecursive(s);
}

GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  // For "a/b" the first pass matches a and leaves b; the second finds no slash and ends. An empty
  // path returns this object. Among siblings of one name the first is taken, with no second try if
  // the rest fails under it.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& ch : at->children_)
      if (ch->name_ == part && !ch->destroyQueued_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

bool GameObject::isChildOf(const GameObject* ancestor) const noexcept {
  for (const GameObject* g = parent_; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

GameObject* GameObject::root() noexcept {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

// ---- transform

// translate(p) * rotate(q) * scale(s), built without the two matrix products:
// the rotation's columns scaled, the position as the last column.
glm::mat4 GameObject::localMatrix() const noexcept {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vec4(localPosition_, 1);
  return m;
}

void GameObject::refreshWorld() const noexcept {
  const glm::mat4 local = localMatrix();
  if (parent_) {
    // This call refreshes stale ancestors first, so an object does not become fresh under a stale
    // parent. markTransformStale depends on that when it stops at a stale object.
    const WorldTransform& p = parent_->world();
    world_.matrix = p.matrix * local;
    world_.rotation = p.rotation * localRotation_;
    world_.lossyScale = p.lossyScale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  transformStale_ = kInverseStale;
}

void GameObject::refreshInverse() const noexcept {
  // world() has to run before the flag is cleared, as it may overwrite the flags: from fully stale
  // they go from 3 to 2 here, then to 0 below.
  world_.inverse = glm::inverse(world().matrix);
  transformStale_ &= static_cast<std::uint8_t>(~kInverseStale);
}

void GameObject::markSubtreeStale() noexcept {
  transformStale_ = kWorldStale | kInverseStale;
  // Reached through markTransformStale only when the object was fresh, so further moves before the
  // next read do not notify again.
  if (poseWatcher_) poseWatcher_->poseMayHaveChanged(poseWatchToken_);
  for (const auto& ch : children_) ch->markTransformStale();
}

void GameObject::setPosition(const Vec3& p) noexcept {
  // World is parent times local, so the parent's inverse gives the local point. The 1 in w lets
  // its translation apply.
  setLocalPosition(parent_ ? Vec3(parent_->worldInverse() * Vec4(p, 1)) : p);
}

void GameObject::setRotation(const Quat& q) noexcept {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Component* GameObject::addComponent(const ClassInfo& info) {
  if (!info.factory) return nullptr;
  std::unique_ptr<Component> c = info.factory();
  c->owner_ = this;
  c->info_ = &info;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Outside the world the component is only stored, and enterWorld wakes it if the object is
  // active then. On an inactive object in the world it is announced to the engine but wakes on
  // activation.
  if (inWorld_) {
    EngineServices& e = engine();
    e.componentCreated(*raw);
    if (activeInHierarchy_) {
      raw->awoken_ = true;
      if (info.hooks & hook::Awake) raw->awake();
      // Tested afresh because awake may have deactivated the object, disabled the component, made
      // it live or queued its destruction.
      if (activeInHierarchy_ && raw->enabled_ && !raw->live_ && !raw->destroyQueued_) e.becameLive(*raw);
    }
  }
  return raw;
}

Component* GameObject::getComponent(const ClassInfo& info) const {
  for (const auto& c : components_)
    if (!c->destroyQueued_ && c->info_->isA(info)) return c.get();
  return nullptr;
}

int GameObject::sendMessage(std::string_view method, const Arg& arg) {
  int n = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyQueued_) continue;
    const MethodInfo* m = c->info_->findMethod(method);
    if (!m) continue;
    auto a = coerceArg(arg, m->arg);
    if (!a) {
      Log::write("sendMessage " + std::string(method) + " to " + path() + ": " + c->className() + " takes " +
                 argKindName(m->arg));
      continue;
    }
    // The called method may destroy the component, perhaps along with this object. Once the Ref
    // reads null the loop must not touch components_ again; the call still counts.
    Ref<Component> alive(c);
    m->call(*c, *a);
    ++n;
    if (!alive) break;
  }
  return n;
}

void GameObject::forEach(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEach(fn);
}

}  // namespace dc
