/*
 * Steps coroutines and delayed method calls from two lists, one pass per phase. Stopping or
 * cancelling only marks an entry dead, and erasing waits until a walk has ended, so indexes hold
 * while a resumed body or called method adds to or marks the same list. Entries refer to their
 * owner through a Ref, so those of a destroyed component are found empty and dropped.
 */
#include "platform/engine/scheduler.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace dc {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 give 0.9999999999999999, which must
// still end a wait until 1.
constexpr double kTimeEpsilon = 1e-9;
}

Scheduler::Scheduler() {
  coroutines_.reserve(64);
  invocations_.reserve(64);
}

// ---- timed sequences ---------------------------------------------------------------

void Scheduler::start(Component& owner, Coroutine co) {
  if (!co.valid()) return;
  if (!owner.owner_ || !owner.owner_->activeInHierarchy() || owner.destroyQueued_) {
    Log::write(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                           owner.owner_ ? owner.owner_->name() : std::string("?")));
    return;
  }
  // Listed before its first run, so a stop() from inside the body finds it. The entry is reached
  // by index because the body may start others and move the list.
  coroutines_.push_back(Running{std::move(co), Ref<Component>(&owner)});
  const std::size_t i = coroutines_.size() - 1;
  coroutines_[i].co.resume();  // runs to its first wait
  if (coroutines_[i].co.done()) coroutines_[i].dead = true;
}

void Scheduler::stop(const Component& owner) {
  // Frames are freed later, when no sequence is running.
  for (auto& r : coroutines_)
    if (r.owner.get() == &owner && !r.dead) r.dead = coroutinesStopped_ = true;
}

std::uint64_t Scheduler::running() const noexcept {
  std::uint64_t n = 0;
  for (const auto& r : coroutines_)
    if (!r.dead && r.owner) ++n;
  return n;
}

void Scheduler::resumeDue(std::uint64_t frame, double time, double realtime) {
  // Sequences started during this pass have already run to their first wait, so they are left for
  // the next one.
  const std::size_t n = coroutines_.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < n; ++i) {
    Running& r = coroutines_[i];
    if (r.dead) {
      anyDead = true;
      continue;
    }
    if (!r.owner) {
      r.dead = anyDead = true;
      continue;
    }
    const WaitState& w = r.co.waitState();
    if (w.frame >= frame) continue;
    if (w.kind == WaitKind::GameTime && time + kTimeEpsilon < w.until) continue;
    if (w.kind == WaitKind::RealTime && realtime + kTimeEpsilon < w.until) continue;
    r.co.resume();  // may start sequences: `r` may move
    if (coroutines_[i].co.done()) coroutines_[i].dead = anyDead = true;
  }
  // The flag catches entries that stop() marked after the walk had passed them.
  if (anyDead || coroutinesStopped_) {
    std::erase_if(coroutines_, [](const Running& r) { return r.dead; });
    coroutinesStopped_ = false;
  }
}

// A sequence that finished inside start() does not set the flag, so by itself it stays listed
// until resumeDue() meets it.
void Scheduler::freeStopped() {
  if (!coroutinesStopped_) return;
  std::erase_if(coroutines_, [](const Running& r) { return r.dead; });
  coroutinesStopped_ = false;
}

// ---- delayed calls -----------------------------------------------------------------

void Scheduler::invoke(Component& owner, std::string_view method, double due, double period) {
  const MethodInfo* m = owner.info_->findMethod(method);
  if (!m) {
    Log::write(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", owner.className(), method));
    return;
  }
  // callDue() passes an empty Arg, so only methods without a parameter can be scheduled.
  if (m->arg != ArgKind::None) {
    Log::write(fmt::format("Invoke {}.{}: the method takes {}", owner.className(), method, argKindName(m->arg)));
    return;
  }
  invocations_.push_back(Invocation{Ref<Component>(&owner), m, due, period});
}

void Scheduler::cancel(const Component& owner, std::string_view method) {
  for (auto& iv : invocations_)
    if (iv.owner.get() == &owner && (method.empty() || iv.method->name == method)) iv.dead = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
  for (const auto& iv : invocations_)
    if (!iv.dead && iv.owner.get() == &owner && (method.empty() || iv.method->name == method)) return true;
  return false;
}

void Scheduler::callDue(double time) {
  const std::size_t n = invocations_.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < n; ++i) {
    Invocation& iv = invocations_[i];
    if (iv.dead) {
      anyDead = true;
      continue;
    }
    Component* c = iv.owner.get();
    if (!c || c->destroyQueued_) {
      iv.dead = anyDead = true;
      continue;
    }
    if (time + kTimeEpsilon < iv.due) continue;
    const MethodInfo* m = iv.method;
    // Marked before the call, so the method sees itself as no longer scheduled and may invoke
    // itself again.
    if (iv.period < 0) {
      iv.dead = anyDead = true;
    } else {
      iv.due += std::max(iv.period, 1e-6);
      // Missed repeats are not made up: due 1, period 0.5 at time 3 gives 1.5, raised to 3, so one
      // call runs now and the next in a later pass.
      if (iv.due < time) iv.due = time;
    }
    m->call(*c, Arg{});  // may schedule more: `iv` may move
  }
  if (anyDead) std::erase_if(invocations_, [](const Invocation& iv) { return iv.dead; });
}

void Scheduler::clear() {
  coroutines_.clear();
  invocations_.clear();
}

}  // namespace dc
