/*
 * Advances game time in fixed frames, ticking the autopilots before the engine's step and calling
 * the hook after it.
 */
#include "autoplay/drive_loop.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace dc::driver {

DriveLoop::DriveLoop(Engine& engine, double frame) : engine_(engine), frame_(frame) {}

double DriveLoop::time() const { return engine_.time(); }

void DriveLoop::frame() {
  for (Autopilot* p : pilots_) p->tick(static_cast<float>(frame_));
  engine_.step(frame_);
  if (hook_) hook_();
}

void DriveLoop::run(double seconds) {
  for (long i = std::lround(seconds / frame_); i > 0; --i) frame();
}

double DriveLoop::runUntil(const std::function<bool()>& done, double limit) {
  // Frames are counted too, so that a paused game (speed 0) still ends.
  const double from = time();
  // The condition is tested ahead of the limit, so one met by the last frame still counts; one
  // that already holds returns 0, not a failure.
  for (long frames = 0; !done(); ++frames) {
    if (time() - from >= limit || frames * frame_ >= limit) return -1;
    frame();
  }
  return time() - from;
}

}  // namespace dc::driver
