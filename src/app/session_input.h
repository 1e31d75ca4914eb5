#pragma once
// The window session's input on its way to the game. The window's devices
// (LiveInput) and the keys on the touch controls (HudKeys) send their events
// here, not to the engine: each is held until the step it takes effect on,
// then applied after that step's timeline events, in the order it came. Every
// event that reaches the game this way, the timeline's too, can be written
// down stamped with its step's time, as a timeline that `run --input`
// replays step for step: the same events, on the same steps, in the same
// order.
#include <string>
#include <vector>

#include "app/timeline.h"
#include "platform/services/input.h"

namespace dc::cli {

class HudKeys;

class SessionInput final : public InputSink {
 public:
  // `record`: keep what is applied, for recording().
  SessionInput(std::vector<TimelineEvent> timeline, bool record);

  // ---- InputSink: held for the next step
  void queueTouch(int fingerId, TouchPhase phase, Vec2 position) override;
  void queueKeyDown(std::string key, bool hold) override;
  void queueKeyUp(std::string key) override;
  void setAxis(std::string name, float value) override;
  void setAcceleration(Vec3 a) override;
  void queueMouse(int button, bool down, Vec2 position) override;
  void queueMouseMove(Vec2 position) override;
  void setMouseMirrorsTouches(bool on) override;
  // The window's size in screen pixels, for the engine's screen.
  void setScreenSize(int width, int height);

  // Before the first scene opens: the timeline's own start (its window
  // events at 0), then the window's size and how the mouse reports, as held,
  // recorded as one window event at 0. Anything else held waits for the
  // first step.
  void start(Engine& engine);
  // Before each step: the timeline's events due now, then `keys` (when the
  // keyboard presses the touch controls), then what is held, in order.
  void beforeStep(Engine& engine, HudKeys* keys, float dt);

  // What reached the game so far, as a timeline (empty unless recording).
  std::string recording() const { return timelineText(recorded_); }

 private:
  void hold(TimelineEvent e);
  void flush(Engine& engine, double now);
  void note(const TimelineEvent& e, double now);

  TimelinePlayer player_;
  bool record_;
  std::vector<TimelineEvent> held_;
  std::vector<TimelineEvent> recorded_;
};

}  // namespace dc::cli
