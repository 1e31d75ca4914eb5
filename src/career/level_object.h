#pragma once
// The objective marker: a trigger volume in the city that announces, through
// two process-wide events, that something reached it and that its job is
// done. The pick point, the block-removal volume and the crane objective
// derive from it; the objective strip and the direction arrow listen.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

namespace detail {
// The class of a handler method `void T::m(GameObject*)`.
template <class M>
struct ObjectiveHandlerClass;
template <class T>
struct ObjectiveHandlerClass<void (T::*)(GameObject*)> {
  using type = T;
};
template <auto Method>
using ObjectiveHandlerClassOf = typename ObjectiveHandlerClass<decltype(Method)>::type;
}  // namespace detail

// An event whose handlers are methods of objects, each called with the
// marker's scene object. A handler is its target and its method: subscribing
// appends one, unsubscribing removes the last one with the same target and
// method. A handler whose target is gone reads as absent and is never called.
// Handlers may subscribe and unsubscribe while the event is raised; those
// added then wait for the next raise.
class ObjectiveEvent {
 public:
  template <auto Method>
  void subscribe(detail::ObjectiveHandlerClassOf<Method>& target) {
    prune();
    handlers_.push_back({target.handle(), &kMethodTag<Method>, &call<Method>});
  }
  template <auto Method>
  void unsubscribe(const detail::ObjectiveHandlerClassOf<Method>& target) {
    removeLast(target.handle(), &kMethodTag<Method>);
  }

  // Calls every live handler in subscription order.
  void raise(GameObject& marker);

  bool empty() const noexcept { return size() == 0; }
  std::size_t size() const noexcept;  // live handlers
  void clear() noexcept;

 private:
  // One distinct address per method: a handler's identity.
  template <auto Method>
  static inline char kMethodTag = 0;
  template <auto Method>
  static void call(Object& target, GameObject* marker) {
    (static_cast<detail::ObjectiveHandlerClassOf<Method>&>(target).*Method)(marker);
  }

  struct Handler {
    ObjectHandle target;  // empty once removed
    const char* method;
    void (*fn)(Object&, GameObject*);
  };

  void removeLast(ObjectHandle target, const char* method) noexcept;
  void prune() noexcept;

  std::vector<Handler> handlers_;
  int raising_ = 0;
};

class LevelObject : public Component {
 public:
  bool destroyOnAchievement = true;  // kept for the scenes; nothing reads it
  bool isLastObjective = false;      // the strip does not animate for the last marker of a chain
  std::string ObjectiveText = "test objective text";

  // Raised with the marker's object: something entered a base marker / a
  // marker's job is done. Shared by every marker and every scene.
  static inline ObjectiveEvent Objective_triggered;
  static inline ObjectiveEvent Objective_Complete;

  void start() override;
  void onTriggerEnter(Collider& other) override;

  // This marker's job is done.
  void ObjectiveCompleted();

 protected:
  // Disables the marker's own box collider and hides the parts of child 0.
  void retire();
};

}  // namespace dc
