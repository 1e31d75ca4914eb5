#pragma once
// The `dustcart` command line: options, the input timeline (app/timeline.h),
// the state dump, the map picture (app/map_command.h) and the window
// (app/play_command.h).
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/timeline.h"
#include "platform/runtime.h"

namespace dc::cli {

// kNotCompleted: `autoplay` played, and a level did not complete.
enum ExitStatus { kDone = 0, kNotCompleted = 1, kBadInput = 2, kSceneFailed = 3, kNoDisplay = 4 };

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
  bool desktopKeys = false;  // report the desktop platform, so the keyboard branches drive
};

struct MapOptions {
  static constexpr int kDefaultSize = 1024, kMinSize = 64, kMaxSize = 8192;
  static constexpr int kMinLevel = 1, kMaxLevel = 10;

  std::string scene;  // build index or name
  std::filesystem::path out;
  std::optional<int> level;  // career level, 1-based
  int size = kDefaultSize;
};

// A picture of the window written at a simulated time.
struct Screenshot {
  std::filesystem::path file;  // .png
  double at = 0;               // simulated seconds
};

// `dustcart play`: the options of run, in a window.
struct PlayOptions {
  RunOptions run;
  bool timed = false;  // --seconds given: end after run.seconds; else when the window closes
  bool fullscreen = false;
  std::vector<Screenshot> screenshots;  // in time order
  std::filesystem::path record;         // write the session's input as a timeline (empty: none)
  // How the world is drawn: high with the sun's shadows, low without.
  enum class Quality { Low, High };
  Quality quality = Quality::High;
};

// `dustcart autoplay`: career levels played by the game itself.
struct AutoplayOptions {
  static constexpr int kMinLevel = 1, kMaxLevel = 10;

  std::vector<int> levels;  // in the order played: --level K..., or 1 to 10 with --all
  bool jobs = false;        // the side jobs after the levels
  double fps = 60;
  std::filesystem::path prefs;   // empty: a fresh temporary file
  std::filesystem::path report;  // empty: none
  bool window = false;
};

using Command = std::variant<RunOptions, MapOptions, PlayOptions, AutoplayOptions>;

// Parses `dustcart run ...`, `dustcart map ...`, `dustcart play ...` or `dustcart autoplay ...` (argv
// without the program name). Output paths (--state, --screenshot, --out) and
// --prefs that exist and are not regular files, or links to them, are refused
// here, before anything runs. Throws UsageError, or HelpRequested.
Command parseCommand(const std::vector<std::string>& args);

// The assets folder: $DUSTCART_ASSETS_DIR, else the source tree's.
std::filesystem::path assetsDir();
// The build-list entry `--scene` names (a build index or a scene name). Throws
// UsageError naming the argument and listing the scenes when there is none.
const BuildEntry& sceneEntry(const SceneLoader& loader, std::string_view scene);
// Opens the scene `--scene` names (or the first of the build list when it
// names none) as the running scene. 0 when it is up; otherwise the exit
// status, with one line on `err`: kBadInput for a scene the list lacks,
// kSceneFailed for one that fails to load.
int openScene(Engine& engine, const std::optional<std::string>& scene, std::ostream& err);

// The JSON written by --state. A number in it that is not finite (none
// should be) is written as null, and one log line names where.
Json stateDump(Engine& engine);

// A `--set Class.field=value`, its value checked on a detached instance.
struct SetOverride {
  const ClassInfo* cls;
  const FieldInfo* field;
  Json value;
};
// Throws UsageError naming the argument.
SetOverride parseSet(const std::string& s);

// Reads the timeline `--input` names (none when empty). Throws UsageError.
std::vector<TimelineEvent> readTimeline(const std::filesystem::path& file);

// Prints the log as `run` does (unless quiet) while it lives.
class LogPrinter {
 public:
  LogPrinter(std::ostream& out, bool quiet);
  ~LogPrinter();
  LogPrinter(const LogPrinter&) = delete;
  LogPrinter& operator=(const LogPrinter&) = delete;
};

// The platform the game sees while a run or play lives: the desktop for
// --desktop-keys, else the device; back to the device after.
class PlatformScope {
 public:
  explicit PlatformScope(bool desktop);
  ~PlatformScope();
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;
};

// The engine `run` and `play` drive: catalogue, prefs, screen, ad floor. Null,
// with one line on `err`, when the catalogue or the build list cannot be read.
std::unique_ptr<Engine> makeEngine(const RunOptions& o, std::ostream& err);

// What ends a run: a scene that failed to load, and --state. Returns the
// exit status.
int finishRun(Engine& engine, const RunOptions& o, std::ostream& err);

// What `play` reads before it starts, checked: the timeline and the --set values.
struct PlayInput {
  std::vector<TimelineEvent> timeline;
  std::vector<SetOverride> sets;
};

// What `play` does once its options and input are read: `args` is the
// command line as given (without the program name). The headless program
// hands it to the window program (app/main.cpp); the window program plays
// (app/play_main.cpp) with the input already read.
using PlayRunner = int (*)(const PlayOptions& o, PlayInput input, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err);

// What `map` does once its options are read, likewise: the headless program
// hands it to the map program (app/main.cpp), which draws (app/map_main.cpp).
using MapRunner = int (*)(const MapOptions& o, const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

// What `autoplay --window` does once its options are read, likewise: the
// headless program hands it to the window program, which shows the play.
using AutoplayRunner = int (*)(const AutoplayOptions& o, const std::vector<std::string>& args, std::ostream& out,
                               std::ostream& err);

// Runs the whole command line; returns the exit status. Without a play
// runner, `play` exits kNoDisplay with one line; without a map runner, `map`
// exits kSceneFailed with one line; without an autoplay runner, `autoplay
// --window` exits kNoDisplay with one line (and `autoplay` plays headless).
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PlayRunner play = nullptr,
         MapRunner map = nullptr, AutoplayRunner autoplayWindow = nullptr);

}  // namespace dc::cli
