#pragma once
// The `dustcart` command line: options, the input timeline and the state dump.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace dc::cli {

enum ExitStatus { kDone = 0, kBadInput = 2, kSceneFailed = 3 };

// A bad argument or input file: the message names what and where.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --help: the text to print, and exit 0.
struct HelpRequested {
  std::string text;
};

struct RunOptions {
  std::optional<std::string> scene;  // build index or name
  double seconds = 10;
  double fps = 60;
  int width = 1280, height = 720;
  std::filesystem::path input;
  std::filesystem::path prefs;  // empty: the user's data directory
  int adFillFloor = 0;
  std::vector<std::string> sets;  // Class.field=value
  std::filesystem::path state;
  bool quiet = false;
};

struct TimelineEvent {
  enum class Kind { Call, Tap, Hold, Key, Touch, Axis, Tilt };
  double at = 0;
  Kind kind = Kind::Call;
  std::string cls, method, object;  // call; tap/hold path in `object`
  Arg arg;                          // call argument (an object argument is a path string)
  std::string argPath;
  double holdFor = 0;
  std::string key;
  int touchId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 point{0};
  std::vector<std::pair<std::string, float>> axes;
  Vec3 tilt{0};
};

// Parses a timeline (a JSON array of events); events come back sorted by
// time, ties in file order. Throws UsageError naming the file and event.
std::vector<TimelineEvent> parseTimeline(const std::string& text, const std::string& file);

// Parses `dustcart run ...` (argv without the program name). Throws UsageError.
RunOptions parseArgs(const std::vector<std::string>& args);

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
  int nextFinger_ = 10;
};

// The JSON written by --state.
Json stateDump(Engine& engine);

// Runs the whole command line; returns the exit status.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dc::cli
