#pragma once
// The `dustcart` command line: options, the input timeline (app/timeline.h)
// and the state dump.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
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

// Parses `dustcart run ...` (argv without the program name). Throws UsageError.
RunOptions parseArgs(const std::vector<std::string>& args);

// The JSON written by --state.
Json stateDump(Engine& engine);

// Runs the whole command line; returns the exit status.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dc::cli
