/*
 * Connects a component to the running engine: enabling and disabling go to the hook lists, while
 * coroutines and delayed calls go to the scheduler. Each call looks up the current engine, so an
 * engine must exist by then.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine_access.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_lists.h"
#include "platform/core/registry.h"
#include "platform/core/scheduler.h"

namespace dc {

namespace {
Scheduler& scheduler() { return detail::EngineAccess::scheduler(Engine::current()); }
}  // namespace

Component::~Component() = default;

const std::string& Component::className() const noexcept { return info_->name; }

void Component::setEnabled(bool on) {
  // Setting the same value again must not report a second becameLive or leftLive.
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object, or once destruction is queued, only the flag changes and no hook list
  // is told.
  if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return;
  auto& hooks = detail::EngineAccess::hooks(Engine::current());
  if (on) {
    hooks.becameLive(*this);
  } else {
    hooks.leftLive(*this);
  }
}

void Component::startCoroutine(Coroutine co) { scheduler().start(*this, std::move(co)); }
void Component::stopAllCoroutines() { scheduler().stop(*this); }

void Component::invoke(std::string_view method, double delay) {
  // A negative delay counts as zero: -2 asked for at time 10 is due at 10. The -1 takes the place
  // of a repeat period.
  scheduler().invoke(*this, method, Engine::current().time() + std::max(0.0, delay), -1);
}
void Component::invokeRepeating(std::string_view method, double delay, double period) {
  scheduler().invoke(*this, method, Engine::current().time() + std::max(0.0, delay), period);
}
void Component::cancelInvoke() { scheduler().cancel(*this, {}); }
void Component::cancelInvoke(std::string_view method) { scheduler().cancel(*this, method); }
bool Component::isInvoking(std::string_view method) const { return scheduler().isInvoking(*this, method); }

}  // namespace dc
