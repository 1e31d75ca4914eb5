#pragma once
// The `dustcart` command line: options, the input timeline (app/timeline.h),
// the state dump, and the map picture (app/map_command.h).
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

struct MapOptions {
  static constexpr int kDefaultSize = 1024, kMinSize = 64, kMaxSize = 8192;
  static constexpr int kMinLevel = 1, kMaxLevel = 10;

  std::string scene;  // build index or name
  std::filesystem::path out;
  std::optional<int> level;  // career level, 1-based
  int size = kDefaultSize;
};

using Command = std::variant<RunOptions, MapOptions>;

// Parses `dustcart run ...` or `dustcart map ...` (argv without the program
// name). Throws UsageError, or HelpRequested.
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

// The JSON written by --state.
Json stateDump(Engine& engine);

// Runs the whole command line; returns the exit status.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dc::cli
