// `dustcart autoplay`: its arguments and their errors, the lines it prints,
// and career level 1 played through the command from its start to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "autoplay/career_player.h"
#include "state/game_constants.h"

namespace dc::cli {
namespace {

namespace fs = std::filesystem;

// Every test works in a scratch folder of its own, named by process id and test name, so test
// processes running side by side do not delete each other's files. The command runs inside the
// test process through `main`, and its two streams are kept in `out` and `err` for the checks.
struct Autoplay : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dc_autoplay_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The game's constants are static and outlive a test, so values left by an earlier one in the
    // same process are put back first.
    GameConstants::resetToInitialValues();
  }
  void TearDown() override { fs::remove_all(dir); }
  int run(std::vector<std::string> args) {
    // Both streams are emptied first, so that a check after a run cannot be met by text from the
    // run before it.
    out.str("");
    err.str("");
    args.insert(args.begin(), "autoplay");
    return main(args, out, err);
  }
};

TEST_F(Autoplay, BadArgumentsExitWithTwoAndSayWhat) {
  // The folder's name ends in .json, so --report cannot refuse it for its ending and has to look
  // at what the path is.
  fs::create_directories(dir / "folder.json");
  const std::string folder = (dir / "folder.json").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "nothing to play: give --level K, --all or --jobs"},
      {{"--level", "0"}, "--level"},
      {{"--level", "11"}, "--level"},
      {{"--level", "three"}, "--level"},
      {{"--level"}, "--level"},
      {{"--all", "--level", "2"}, "--all plays every level: give it without --level"},
      {{"--all", "--fps", "0"}, "--fps"},
      {{"--all", "--fps", "nan"}, "--fps: expected a number from 1 to 1000"},
      {{"--all", "--report", "report.txt"}, "--report: expected a FILE.json"},
      {{"--all", "--report", folder}, "--report " + folder},
      {{"--all", "--prefs", folder}, "--prefs " + folder},
      {{"--all", "--seconds", "10"}, "--seconds"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(run(c.args), kBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    // A refused command prints nothing on `out`; the reason goes to `err` alone.
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(Autoplay, TheHelpNamesTheCommand) {
  out.str("");
  // `main` is called directly because `run` would put "autoplay" in front, and this is the help of
  // the whole program.
  EXPECT_EQ(main({"--help"}, out, err), kDone);
  EXPECT_NE(out.str().find("autoplay"), std::string::npos) << out.str();
}

TEST_F(Autoplay, EachLevelIsOneLineNamingHowItEnded) {
  using autoplay::Outcome;
  // Times are rounded to one decimal: 427.24 gives 427.2, 93.06 gives 93.1 and 12 gives 12.0. A
  // completed result reads "in", the others give their cause and read "at". A result with a job is
  // named by it instead of by a level number.
  struct Case {
    autoplay::LevelResult result;
    const char* line;
  } cases[] = {
      {{.level = 3, .outcome = Outcome::Completed, .seconds = 427.24}, "level 3: completed in 427.2 s"},
      {{.level = 4, .outcome = Outcome::Failed, .cause = "hit a car", .seconds = 93.06},
       "level 4: failed: hit a car at 93.1 s"},
      {{.level = 6,
        .outcome = Outcome::Stuck,
        .cause = "timed out after 30 s waiting for the tip button",
        .seconds = 12},
       "level 6: stuck: timed out after 30 s waiting for the tip button at 12.0 s"},
      {{.job = "towing 2", .outcome = Outcome::Completed, .seconds = 12.94}, "towing 2: completed in 12.9 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(autoplay::describe(c.result), c.line);
}

// Played into a prefs file of its own, whose progress it saves; without
// --prefs the player's own file is not touched.
TEST_F(Autoplay, LevelOneCompletesThroughTheCommandWithItsLineAndReport) {
  const fs::path prefs = dir / "prefs.json", report = dir / "report.json";
  ASSERT_EQ(run({"--level", "1", "--prefs", prefs.string(), "--report", report.string()}), kDone) << err.str();
  std::smatch m;
  // The match results point into this string, so it has to be a named copy that lives as long as
  // `m`; a temporary from `out.str()` would leave them dangling.
  const std::string lines = out.str();
  // The pattern must match the whole output, so one extra line fails the test as surely as a wrong
  // one.
  ASSERT_TRUE(std::regex_match(lines, m, std::regex(R"(level 1: completed in (\d+\.\d) s\n)"))) << lines;
  EXPECT_EQ(err.str(), "");

  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in);
  EXPECT_EQ(r["completed"], true);
  ASSERT_EQ(r["levels"].size(), 1u);
  const nlohmann::json& level = r["levels"][0];
  EXPECT_EQ(level["level"], 1);
  EXPECT_EQ(level["result"], "completed");
  // The line is rounded to a tenth and the report is not, so they may differ by up to 0.05: 427.24
  // against 427.2, for example.
  EXPECT_NEAR(level["seconds"].get<double>(), std::stod(m[1]), 0.05);
  EXPECT_GT(level["distance"].get<double>(), 200) << "the truck drove to the bin and to the yard";
  EXPECT_FALSE(level.contains("cause"));

  std::ifstream saved(prefs);
  EXPECT_EQ(nlohmann::json::parse(saved)["ints"]["CompletedLevels"], 1);

  // The default: a fresh prefs file of its own, and the same play.
  const fs::path home = dir / "home";
  fs::create_directories(home);
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The text is copied because a later `setenv` may invalidate the pointer that `getenv` returned.
  const std::string before = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::string first = lines;
  const int status = run({"--level", "1"});
  // The environment is restored before the checks. The pointer still tells whether the variable
  // was set at all, since unset and empty are different states.
  if (xdg)
    ::setenv("XDG_DATA_HOME", before.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(status, kDone) << err.str();
  EXPECT_EQ(out.str(), first) << "the same play from the same start";
  EXPECT_TRUE(fs::is_empty(home)) << "the player's prefs were written";
}

// After the levels, each towing job, the checkpoint run and the crane jobs,
// in that order, each a line; the road tows, the run and the cranes complete.
TEST_F(Autoplay, TheSideJobsFollowInOrderEachOnItsLine) {
  const fs::path report = dir / "jobs.json";
  // The exit status is not looked at here; the printed lines decide which jobs ran and which
  // completed.
  run({"--jobs", "--prefs", (dir / "prefs.json").string(), "--report", report.string()});
  std::istringstream lines(out.str());
  std::vector<std::string> names, completed;
  for (std::string line; std::getline(lines, line);) {
    // "towing 2: completed in 12.9 s" gives "towing 2". A line without a colon is kept whole, so a
    // stray message shows up as a wrong name.
    const std::string name = line.substr(0, line.find(':'));
    names.push_back(name);
    if (line.find(": completed in ") != std::string::npos) completed.push_back(name);
  }
  std::vector<std::string> expected;
  for (int k = 1; k <= 10; ++k) expected.push_back("towing " + std::to_string(k));
  expected.insert(expected.end(), {"checkpoint run", "crane digger", "crane lifter"});
  EXPECT_EQ(names, expected) << out.str();
  EXPECT_EQ(completed, expected) << "every job completes, the aeroplane's tows by its hitch button too\n" << out.str();

  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in);
  // This must hold before the fixed indices below are read: the tows take 0 to 9, the checkpoint
  // run 10 and the cranes 11 and 12.
  ASSERT_EQ(r["levels"].size(), expected.size());
  EXPECT_EQ(r["levels"][12]["job"], "crane lifter");
  EXPECT_GT(r["levels"][10]["distance"].get<double>(), 100) << "the checkpoint run's truck drove down the road";
}

}  // namespace
}  // namespace dc::cli
