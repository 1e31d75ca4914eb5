#pragma once
// Deferred destruction. Destroying an object or a component queues it; at
// the end of the frame each queued object gets onDisable over its subtree,
// then onDestroy for every component that was ever awake, and is freed, so
// every Ref to it reads as empty from then on.
#include <vector>

#include "platform/core/object.h"

namespace dc {

class Component;
class GameObject;
class HookLists;
class Scheduler;

class DestroyQueue {
 public:
  DestroyQueue(HookLists& hooks, Scheduler& scheduler);
  DestroyQueue(const DestroyQueue&) = delete;
  DestroyQueue& operator=(const DestroyQueue&) = delete;

  void queue(GameObject* go);
  void queue(Component* c);
  // Destroys everything queued (end of frame).
  void flush();
  // Runs the hooks of `go`'s subtree and frees it now (unloading a scene).
  void destroyNow(GameObject* go);

 private:
  void destroyComponentNow(Component* c);

  HookLists& hooks_;
  Scheduler& scheduler_;
  std::vector<Ref<GameObject>> objects_;
  std::vector<Ref<Component>> components_;
};

}  // namespace dc
