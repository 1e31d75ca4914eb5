#pragma once
// The per-hook lists: for each per-frame hook, the live, started components
// whose class overrides it, so a frame costs nothing for hooks a class lacks;
// and the components waiting for their start.
//
// Leaving a list nulls the entry (the component knows its index); a list is
// compacted before its next pass. Components that join during a pass wait
// for the next frame.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class HookLists {
 public:
  HookLists();
  HookLists(const HookLists&) = delete;
  HookLists& operator=(const HookLists&) = delete;

  // A component became active and enabled (runs onEnable, queues its start
  // or joins the lists), or stopped being so (leaves the lists, runs onDisable).
  void becameLive(Component& c);
  void leftLive(Component& c);

  // Runs the starts queued since the last call.
  void runPendingStarts();

  // Calls `call(component)` for every component in the list.
  template <class F>
  void run(HookList which, F&& call);

 private:
  void add(Component& c);
  void remove(Component& c);
  void compact(int list);

  static constexpr int kLists = static_cast<int>(HookList::Count);
  std::vector<Component*> lists_[kLists];
  bool dirty_[kLists] = {};
  std::vector<Ref<Component>> pendingStart_;
};

template <class F>
void HookLists::run(HookList which, F&& call) {
  const int l = static_cast<int>(which);
  if (dirty_[l]) compact(l);
  auto& list = lists_[l];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = list[i]) call(c);
}

}  // namespace dc
