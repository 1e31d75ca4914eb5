#pragma once
// The command line's input timeline: a JSON array of events, each with "at"
// (simulated seconds) and one action, played into a running engine.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace dc::cli {

struct TimelineEvent {
  // Key is a press (down one frame, or held for `holdFor`); KeyDown and KeyUp
  // are a key going down and staying down, and coming up (a recorded
  // session's keys). Screen is a change of the window's size, Device of how
  // the input reports (whether the mouse mirrors the touches); Window is
  // both as a session starts, before its first scene opens.
  enum class Kind { Call, Tap, Hold, Key, KeyDown, KeyUp, Touch, Mouse, Axis, Tilt, Screen, Device, Window };
  double at = 0;
  Kind kind = Kind::Call;
  std::string cls, method, object;  // call; tap/hold path in `object`
  Arg arg;                          // call argument (an object argument is a path string)
  std::string argPath;
  double holdFor = 0;  // hold: seconds; key: seconds held, or < 0 for a press
  std::string key;
  int touchId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 point{0};         // touch and mouse, pixels from the bottom-left corner
  int mouseButton = -1;  // mouse: the button that goes up or down; -1 a move
  bool mouseDown = false;
  std::vector<std::pair<std::string, float>> axes;
  Vec3 tilt{0};
  int width = 0, height = 0;    // screen
  bool mirrorsTouches = false;  // device
};

// Parses a timeline (a JSON array of events); events come back sorted by
// time, ties in file order. Each event is read as a record through the field
// codecs, so an unknown key or a value of the wrong type or range is refused.
// Classes, methods and argument kinds of calls are checked here, before any
// run. Throws UsageError naming the file and the event.
std::vector<TimelineEvent> parseTimeline(const std::string& text, const std::string& file);

// A timeline as parseTimeline reads it back: a JSON array, an event a line,
// in the order given.
std::string timelineText(const std::vector<TimelineEvent>& events);

// Applies an event that needs nothing from earlier ones (touch, key press,
// down or up, mouse, axis, tilt, screen, device, window) to a running
// engine's input and screen. A tap, a hold, a key held `for` a time and a call go through a
// TimelinePlayer.
void applyInputEvent(Engine& engine, const TimelineEvent& e);

// Plays the timeline into a running engine.
class TimelinePlayer {
 public:
  explicit TimelinePlayer(std::vector<TimelineEvent> events) : events_(std::move(events)) {}
  // Before the first scene opens: the window events the timeline starts
  // with at 0, which set up the screen the scene opens on.
  void applyAtStart(Engine& engine);
  // Applies everything due at `now` (simulated seconds) before the next frame.
  void apply(Engine& engine, double now);
  // The events the last applyAtStart or apply ran, in the order they ran.
  std::span<const TimelineEvent> applied() const noexcept {
    return std::span<const TimelineEvent>(events_).subspan(appliedFrom_, next_ - appliedFrom_);
  }

 private:
  struct Release {
    double at;
    int finger;
    Vec2 point;
    std::uint64_t notBeforeFrame;
  };
  void run(Engine& engine, const TimelineEvent& e, double now);
  std::vector<TimelineEvent> events_;
  std::size_t next_ = 0;
  std::size_t appliedFrom_ = 0;
  std::vector<Release> releases_;
  struct KeyRelease {
    double at;
    std::string key;
    std::uint64_t notBeforeFrame;
  };
  std::vector<KeyRelease> keyReleases_;
  int nextFinger_ = 10;
};

}  // namespace dc::cli
