#pragma once
// The command line's input timeline: a JSON array of events, each with "at"
// (simulated seconds) and one action, played into a running engine.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace dc::cli {

struct TimelineEvent {
  enum class Kind { Call, Tap, Hold, Key, Touch, Axis, Tilt };
  double at = 0;
  Kind kind = Kind::Call;
  std::string cls, method, object;  // call; tap/hold path in `object`
  Arg arg;                          // call argument (an object argument is a path string)
  std::string argPath;
  double holdFor = 0;  // hold: seconds; key: seconds held, or < 0 for a press
  std::string key;
  int touchId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 point{0};
  std::vector<std::pair<std::string, float>> axes;
  Vec3 tilt{0};
};

// Parses a timeline (a JSON array of events); events come back sorted by
// time, ties in file order. Each event is read as a record through the field
// codecs, so an unknown key or a value of the wrong type or range is refused.
// Classes, methods and argument kinds of calls are checked here, before any
// run. Throws UsageError naming the file and the event.
std::vector<TimelineEvent> parseTimeline(const std::string& text, const std::string& file);

// Plays the timeline into a running engine.
class TimelinePlayer {
 public:
  explicit TimelinePlayer(std::vector<TimelineEvent> events) : events_(std::move(events)) {}
  // Applies everything due at `now` (simulated seconds) before the next frame.
  void apply(Engine& engine, double now);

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
