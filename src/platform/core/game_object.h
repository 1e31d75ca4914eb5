#pragma once
// Scene objects: name, tag, active flag, ordered children, a transform and
// components. A scene owns its roots; an object owns its children and its
// components. Destruction is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace dc {

class EngineServices;
class Scene;

// Someone who follows objects' world poses (the physics bridge). It is told,
// with the token it gave the object, whenever the object's cached world
// transform goes stale: the object or an ancestor moved, or it changed
// parent. So a watched object whose pose it has read since it was last told
// has not moved.
class PoseWatcher {
 public:
  virtual void poseMayHaveChanged(std::int32_t token) noexcept = 0;

 protected:
  ~PoseWatcher() = default;
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // Creates an object at the root of the running scene.
  static GameObject* create(std::string name = "GameObject");
  // Marks a root object to survive scene loads (moves it to the persistent scene).
  static void dontDestroyOnLoad(GameObject* go);
  // Destroys an object and its children at the end of the frame.
  static void destroy(GameObject* go);
  static void destroy(Component* c);

  // Look-ups over every loaded scene; only objects active in the hierarchy
  // are found. `find` takes a name or a path "Root/Child/Grandchild".
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
  // The first live (active and enabled) component of class T.
  template <class T>
  static T* findObjectOfType() {
    return static_cast<T*>(findLiveComponent([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }));
  }
  static Component* findLiveComponent(bool (*matches)(const Component*));

  // ---- what a remembered look-up checks (TagLookup)
  // A look-up by tag gives the same answer for as long as neither of these
  // has moved. The hierarchy epoch rises whenever the order the look-ups walk
  // objects in may change: an object gains or loses a parent or becomes or
  // stops being a scene root. A tag's epoch rises whenever an object with the
  // tag becomes or stops being active in the hierarchy, and when an object
  // takes or gives up the tag. Only tags that someone asked about are
  // counted; the reference stays valid for the life of the process.
  static std::uint64_t hierarchyEpoch() noexcept { return hierarchyEpoch_; }
  static const std::uint64_t& tagEpoch(std::string_view tag);

  const std::string& name() const noexcept { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const noexcept { return tag_ == t; }
  // Physics layer, 0..31 (a value out of range is ignored). Colliders read it
  // as they enter the physics world.
  int layer() const noexcept { return layer_; }
  void setLayer(int l) noexcept {
    if (l >= 0 && l < 32) layer_ = l;
  }

  bool activeSelf() const noexcept { return activeSelf_; }
  bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void setActive(bool on);

  // ---- hierarchy
  GameObject* parent() const noexcept { return parent_; }
  // Moves this object under `newParent` (null: to the scene root), keeping
  // its world transform when `keepWorld`.
  void setParent(GameObject* newParent, bool keepWorld = true);
  std::size_t childCount() const noexcept { return children_.size(); }
  GameObject* child(std::size_t i) const noexcept { return i < children_.size() ? children_[i].get() : nullptr; }
  // A direct child by name, or a descendant by relative path "a/b".
  GameObject* findChild(std::string_view nameOrPath) const;
  Scene* scene() const noexcept { return scene_; }
  // The engine that runs this object's scene (the bound one while it is in
  // no scene, or its scene knows none); throws when no engine is alive.
  EngineServices& engine() const;
  EngineServices* engineOrNull() const noexcept;
  std::string path() const;
  bool isChildOf(const GameObject* ancestor) const noexcept;
  GameObject* root() noexcept;

  // ---- transform
  // World values are cached per object and recomputed on the first read after
  // the object or an ancestor moved; a read of a fresh object is a look-up.
  const Vec3& localPosition() const noexcept { return localPosition_; }
  void setLocalPosition(const Vec3& p) noexcept {
    localPosition_ = p;
    markTransformStale();
  }
  const Quat& localRotation() const noexcept { return localRotation_; }
  void setLocalRotation(const Quat& q) noexcept {
    localRotation_ = q;
    markTransformStale();
  }
  const Vec3& localScale() const noexcept { return localScale_; }
  void setLocalScale(const Vec3& s) noexcept {
    localScale_ = s;
    markTransformStale();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& d) { setLocalRotation(quatFromEuler(d)); }

  Vec3 position() const noexcept { return Vec3(world().matrix[3]); }
  void setPosition(const Vec3& p) noexcept;
  Quat rotation() const noexcept { return world().rotation; }
  void setRotation(const Quat& q) noexcept;
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& d) { setRotation(quatFromEuler(d)); }
  Vec3 lossyScale() const noexcept { return world().lossyScale; }
  glm::mat4 localToWorld() const noexcept { return world().matrix; }
  glm::mat4 worldToLocal() const noexcept { return worldInverse(); }
  Vec3 transformPoint(const Vec3& p) const noexcept { return Vec3(world().matrix * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const noexcept { return Vec3(worldInverse() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Marks the world values of this object and its subtree for recomputation.
  // Called by every local setter and whenever the object changes parent or
  // scene (attach, detach, becoming a scene root). Stops at a subtree that is
  // already stale: a stale object's descendants are always stale too.
  void markTransformStale() noexcept {
    if (!(transformStale_ & kWorldStale)) markSubtreeStale();
  }

  // The one watcher of this object's pose and its token (null: none).
  void setPoseWatcher(PoseWatcher* w, std::int32_t token) noexcept {
    poseWatcher_ = w;
    poseWatchToken_ = token;
  }
  PoseWatcher* poseWatcher() const noexcept { return poseWatcher_; }
  std::int32_t poseWatchToken() const noexcept { return poseWatchToken_; }

  // ---- components
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(TypeRegistry::instance().infoFor<T>()));
  }
  Component* addComponent(const ClassInfo& info);
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* getComponent(const ClassInfo& info) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const noexcept { return components_; }

  // Calls the registered method of that name on every component of this
  // object that has one. Returns how many were called.
  int sendMessage(std::string_view method, const Arg& arg = {});

  // ---- used by the runtime
  void forEach(const std::function<void(GameObject&)>& fn);
  bool destroyQueued() const noexcept { return destroyQueued_; }

 private:
  friend class DestroyQueue;
  friend class Scene;
  friend class SceneHost;
  friend class SceneLoader;

  void attachChild(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> detachChild(GameObject* child);
  void setSceneRecursive(Scene* s);
  // Runs awake/onEnable (entering) or onDisable (leaving) over this subtree
  // after the active-in-hierarchy state of its root changed.
  void propagateActive(bool parentActive);
  void enterWorld();  // a tree built off-world becomes live
  // This object became or stopped being active in the hierarchy.
  void activeChanged() noexcept { bumpTagEpoch(tag_); }
  static void bumpTagEpoch(std::string_view tag) noexcept;
  static void hierarchyChanged() noexcept { ++hierarchyEpoch_; }

  inline static constinit std::uint64_t hierarchyEpoch_ = 0;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until the object is in the world
  bool inWorld_ = false;
  bool destroyQueued_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::size_t rootIndex_ = 0;  // place among the scene's roots, while a root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};

  // World values derived from the local transform and the parent chain.
  struct WorldTransform {
    glm::mat4 matrix{1};   // local to world; its last column is the world position
    glm::mat4 inverse{1};  // world to local, computed on its own first use
    Quat rotation{1, 0, 0, 0};
    Vec3 lossyScale{1};
  };
  static constexpr std::uint8_t kWorldStale = 1;    // matrix, rotation, lossyScale
  static constexpr std::uint8_t kInverseStale = 2;  // inverse
  const WorldTransform& world() const noexcept {
    if (transformStale_ & kWorldStale) refreshWorld();
    return world_;
  }
  const glm::mat4& worldInverse() const noexcept {
    if (transformStale_ & kInverseStale) refreshInverse();
    return world_.inverse;
  }
  glm::mat4 localMatrix() const noexcept;
  void refreshWorld() const noexcept;
  void refreshInverse() const noexcept;
  void markSubtreeStale() noexcept;

  mutable WorldTransform world_;
  mutable std::uint8_t transformStale_ = kWorldStale | kInverseStale;
  std::int32_t poseWatchToken_ = -1;
  PoseWatcher* poseWatcher_ = nullptr;
};

// GameObject::findWithTag remembered: every call gives what a fresh look-up
// would, but the scenes are walked again only when the answer may have
// changed (the epochs above moved, or the object found is gone). For the
// hooks that run each frame. The tag must outlive the look-up (a literal).
class TagLookup {
 public:
  explicit TagLookup(std::string_view tag) noexcept : tag_(tag) {}
  GameObject* get();

 private:
  std::string_view tag_;
  const std::uint64_t* tagEpoch_ = nullptr;
  std::uint64_t seenTag_ = 0, seenHierarchy_ = 0;
  Ref<GameObject> found_;
  bool looked_ = false;  // found_ holds an answer
  bool none_ = false;    // that answer was no object
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace dc
