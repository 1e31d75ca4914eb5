/*
 * Collects objects and components marked for destruction and tears them down on flush, components
 * first and then objects. The queues hold Refs, so an entry that an earlier teardown already freed
 * reads as empty and is skipped. For each target, coroutines stop and the hook lists are left
 * before onDestroy runs, and the memory goes last.
 */
#include "platform/engine/destroy_queue.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/hook_lists.h"
#include "platform/engine/scheduler.h"

namespace dc {

DestroyQueue::DestroyQueue(HookLists& hooks, Scheduler& scheduler) : hooks_(hooks), scheduler_(scheduler) {
  objects_.reserve(64);
  components_.reserve(16);
}

void DestroyQueue::queue(GameObject* go) {
  if (!go || go->destroyQueued_) return;
  go->destroyQueued_ = true;
  objects_.emplace_back(go);
}

void DestroyQueue::queue(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  components_.emplace_back(c);
}

void DestroyQueue::flush() {
  // Indexed with the size read on each pass, because a hook may queue more components, which this
  // loop then reaches. A component queued during the object loop below waits for the next flush.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i].get()) destroyComponentNow(c);
  components_.clear();
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* g = objects_[i].get()) destroyNow(g);
  objects_.clear();
}

void DestroyQueue::destroyNow(GameObject* go) {
  go->destroyQueued_ = true;
  // onDisable over the subtree, then onDestroy for what was ever awake.
  go->forEach([this](GameObject& g) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      scheduler_.stop(c);
      if (c.live_) hooks_.leftLive(c);
    }
  });
  go->forEach([](GameObject& g) {
    g.inWorld_ = false;
    if (!g.activeInHierarchy_) return;
    g.activeInHierarchy_ = false;
    g.activeChanged();
  });
  // A separate pass, so that every onDisable in the subtree has run before the first onDestroy.
  go->forEach([this](GameObject& g) {
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      c.destroyQueued_ = true;
      scheduler_.cancel(c, {});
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

void DestroyQueue::destroyComponentNow(Component* c) {
  scheduler_.stop(*c);
  if (c->live_) hooks_.leftLive(*c);
  scheduler_.cancel(*c, {});
  c->destroyQueued_ = true;
  if (c->awoken_ && (c->info_->hooks & hook::OnDestroy)) c->onDestroy();
  auto& v = c->owner_->components_;
  // Erasing the owning pointer frees the component, so `c` dangles from here on.
  std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

}  // namespace dc
