#pragma once
// Timed sequences: C++20 coroutines that run on a component and are resumed
// by the engine between frames, on the main thread.
//
//   Coroutine Blink() {
//     co_await wait(0.5f);          // game time: held while the game speed is 0
//     co_await waitRealtime(0.2f);  // real time
//     co_await nextFrame();
//   }
//   startCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace dc {

enum class WaitKind : std::uint8_t { NextFrame, GameTime, RealTime };

struct WaitState {
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;         // game or real seconds at which the wait ends
  std::uint64_t frame = 0;  // frame in which the sequence yielded
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Coroutine() { reset(); }

  bool valid() const noexcept { return static_cast<bool>(h_); }
  bool done() const noexcept { return !h_ || h_.done(); }
  void resume() {
    if (h_ && !h_.done()) h_.resume();
  }
  const WaitState& waitState() const noexcept { return h_.promise().wait; }
  void reset() noexcept {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_{};
};

// Awaitables. They read the running engine's clocks when they suspend.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return {WaitKind::GameTime, seconds}; }
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::RealTime, seconds}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }

}  // namespace dc
