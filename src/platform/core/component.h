#pragma once
// Component: the base of every behaviour attached to a scene object.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class EngineServices;
class GameObject;
class Collider;
class Rigidbody;
struct ClassInfo;

// Bits of the hooks a class overrides.
namespace hook {
enum : std::uint32_t {
  Awake = 1u << 0,
  OnEnable = 1u << 1,
  Start = 1u << 2,
  Update = 1u << 3,
  FixedUpdate = 1u << 4,
  LateUpdate = 1u << 5,
  OnGUI = 1u << 6,
  OnDisable = 1u << 7,
  OnDestroy = 1u << 8,
  Collision = 1u << 9,  // any of the collision enter/stay/exit hooks
  Trigger = 1u << 10,   // any of the trigger enter/stay/exit hooks
};
}

// What a collision hook is told about the contact.
struct Collision {
  Ref<GameObject> gameObject;  // the other collider's object
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other collider's body, if any
  Vec3 relativeVelocity{0};    // the other's velocity minus this one's, at the contact, as the step began
  Vec3 point{0};               // a contact point, world space
  Vec3 normal{0, 1, 0};        // the contact normal, pointing towards this side
};

// The engine's per-hook lists.
enum class HookList : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGUI, Count };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const noexcept { return *owner_; }
  // The engine that runs this component's scene (GameObject::engine).
  EngineServices& engine() const;
  const ClassInfo& classInfo() const noexcept { return *info_; }
  const std::string& className() const noexcept;

  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy, and enabled hooks have run.
  bool isActiveAndEnabled() const noexcept { return live_; }

  // Lifecycle hooks. Awake once, when the object is first active; onEnable
  // each time it becomes active and enabled; start once, before its first
  // update; onDisable when it stops being active and enabled; onDestroy once.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Contact hooks, raised by the physics step.
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Timed sequences run until they finish, or until this object is
  // deactivated or destroyed (disabling only the component does not stop them).
  // Starting one on an inactive object logs and does nothing.
  void startCoroutine(Coroutine co);
  void stopAllCoroutines();

  // Delayed calls of a registered method by name, on game time.
  void invoke(std::string_view method, double delay);
  void invokeRepeating(std::string_view method, double delay, double period);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Components of the same object.
  template <class T>
  T* getComponent() const;

  bool destroyQueued() const noexcept { return destroyQueued_; }

 private:
  friend class GameObject;
  friend class HookLists;
  friend class Scheduler;
  friend class DestroyQueue;

  GameObject* owner_ = nullptr;
  const ClassInfo* info_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable ran without a matching onDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  std::int32_t listIndex_[static_cast<int>(HookList::Count)] = {-1, -1, -1, -1};
};

template <class T>
constexpr std::uint32_t hookMaskOf() {
  std::uint32_t m = 0;
#define DC_HOOK_BIT(fn, bit) \
  if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) m |= bit;
  DC_HOOK_BIT(awake, hook::Awake)
  DC_HOOK_BIT(onEnable, hook::OnEnable)
  DC_HOOK_BIT(start, hook::Start)
  DC_HOOK_BIT(update, hook::Update)
  DC_HOOK_BIT(fixedUpdate, hook::FixedUpdate)
  DC_HOOK_BIT(lateUpdate, hook::LateUpdate)
  DC_HOOK_BIT(onGUI, hook::OnGUI)
  DC_HOOK_BIT(onDisable, hook::OnDisable)
  DC_HOOK_BIT(onDestroy, hook::OnDestroy)
  DC_HOOK_BIT(onCollisionEnter, hook::Collision)
  DC_HOOK_BIT(onCollisionStay, hook::Collision)
  DC_HOOK_BIT(onCollisionExit, hook::Collision)
  DC_HOOK_BIT(onTriggerEnter, hook::Trigger)
  DC_HOOK_BIT(onTriggerStay, hook::Trigger)
  DC_HOOK_BIT(onTriggerExit, hook::Trigger)
#undef DC_HOOK_BIT
  return m;
}

}  // namespace dc

// Component::getComponent<T> is defined with GameObject: whoever includes
// this header gets both.
#include "platform/core/game_object.h"
