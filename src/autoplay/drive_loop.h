#pragma once
// The loop of a driven run: each frame the autopilots read their vehicles and
// set their inputs, then the engine steps one frame. Times are game time.
#include <functional>
#include <vector>

namespace dc {
class Engine;
}

namespace dc::driver {

// Something that works a vehicle's inputs once a frame, before the step.
class Autopilot {
 public:
  virtual ~Autopilot() = default;
  virtual void tick(float dt) = 0;
};

class DriveLoop {
 public:
  // Frames of `frame` seconds; one physics step each when it is the engine's fixed step.
  DriveLoop(Engine& engine, double frame);

  void add(Autopilot& pilot) { pilots_.push_back(&pilot); }
  // Called after each frame's step (a window draws there).
  void setFrameHook(std::function<void()> hook) { hook_ = std::move(hook); }
  double frameTime() const { return frame_; }
  double time() const;  // game time of the engine

  void frame();
  void run(double seconds);
  // Frames until `done` holds (checked before each frame) or `limit` seconds
  // of game time pass (or as many seconds of frames, should the game be
  // paused): the game time it took, or -1.
  double runUntil(const std::function<bool()>& done, double limit);

 private:
  Engine& engine_;
  double frame_;
  std::vector<Autopilot*> pilots_;
  std::function<void()> hook_;
};

}  // namespace dc::driver
