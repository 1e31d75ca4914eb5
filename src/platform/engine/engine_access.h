#pragma once
// The engine's plumbing, for the runtime only: the objects, components and
// scene host reach the hook lists, the scheduler, the destroy queue and the
// creation overrides through here. Game code never includes this header.
#include "platform/engine/engine.h"

namespace dc::detail {

struct EngineAccess {
  static HookLists& hooks(Engine& e) noexcept { return *e.hooks_; }
  static Scheduler& scheduler(Engine& e) noexcept { return *e.scheduler_; }
  static DestroyQueue& destroyer(Engine& e) noexcept { return *e.destroyer_; }
  static const FieldOverrides& overrides(Engine& e) noexcept { return *e.overrides_; }
};

}  // namespace dc::detail
