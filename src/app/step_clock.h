#pragma once
// How many fixed steps a window frame runs: as many as the wall time since
// the last frame asks for, so simulated time follows the clock, but never
// more than a cap. A frame that still runs behind drops the rest of its
// debt: the game then slows down instead of spiralling into ever longer
// frames of catch-up.
#include <algorithm>
#include <cstdint>

namespace dc::cli {

class StepClock {
 public:
  static constexpr int kMaxStepsPerFrame = 5;

  // `dt`: the fixed step in seconds. The first frame runs one step.
  explicit StepClock(double dt) : dt_(dt), lag_(dt) {}

  // The steps this frame runs, after `elapsed` wall seconds since the last
  // frame's call (0 for the first). At least one: a frame always advances
  // the game, so a fast frame holds it to real time only with the pacer's
  // sleep. At most kMaxStepsPerFrame.
  int stepsFor(double elapsed) {
    if (elapsed > 0) lag_ += elapsed;
    const int steps = std::clamp(static_cast<int>(lag_ / dt_ + kRounding), 1, kMaxStepsPerFrame);
    lag_ = std::max(0.0, lag_ - steps * dt_);
    if (steps == kMaxStepsPerFrame) lag_ = std::min(lag_, dt_);
    return steps;
  }

 private:
  // A frame a hair short of a whole step (the pacer wakes a little early or
  // late) still counts it.
  static constexpr double kRounding = 0.02;
  double dt_;
  double lag_;
};

}  // namespace dc::cli
