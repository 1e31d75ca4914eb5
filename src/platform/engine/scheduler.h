#pragma once
// Timed sequences (coroutines started on a component) and delayed calls of
// registered methods by name, both owned by the engine and run in their
// phases of the frame.
//
// A sequence stops when its owner's object is deactivated or destroyed;
// stopping only marks it, and frames are freed when no sequence is running,
// so a sequence may stop itself. A delayed call resolves its method once,
// when scheduled, runs on game time and is dropped with its component.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dc {

struct MethodInfo;

class Scheduler {
 public:
  Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // ---- timed sequences
  // Runs `co` to its first wait. On an inactive object: logs, does nothing.
  void start(Component& owner, Coroutine co);
  void stop(const Component& owner);
  std::uint64_t running() const noexcept;
  // Resumes every sequence whose wait is over (never one that yielded in `frame`).
  void resumeDue(std::uint64_t frame, double time, double realtime);
  // Frees the frames of sequences stopped since the last pass.
  void freeStopped();

  // ---- delayed calls
  // `due` is in game time; `period` < 0 calls once.
  void invoke(Component& owner, std::string_view method, double due, double period);
  void cancel(const Component& owner, std::string_view method);  // empty: all
  bool isInvoking(const Component& owner, std::string_view method) const;
  void callDue(double time);

  // Drops everything without running it (the engine is going away).
  void clear();

 private:
  struct Running {
    Coroutine co;
    Ref<Component> owner;
    bool dead = false;
  };
  struct Invocation {
    Ref<Component> owner;
    const MethodInfo* method;
    double due;
    double period;
    bool dead = false;
  };

  std::vector<Running> coroutines_;
  bool coroutinesStopped_ = false;  // some sequence was marked dead since the last compaction
  std::vector<Invocation> invocations_;
};

}  // namespace dc
