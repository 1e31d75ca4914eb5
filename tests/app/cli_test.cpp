// The command line: arguments, timelines, exit statuses and the state dump.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/log.h"
#include "state/game_constants.h"

namespace dc::cli {
namespace {

namespace fs = std::filesystem;

struct Cli : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dc_cli_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameConstants::resetToInitialValues();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return main(args, out, err);
  }
  std::string prefs() const { return (dir / "prefs.json").string(); }
};

TEST_F(Cli, BadArgumentsExitWithTwoAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "subcommand"},
      {{"play"}, "subcommand"},
      {{"run", "--fps", "0"}, "--fps"},
      {{"run", "--seconds", "-1"}, "--seconds"},
      {{"run", "--screen", "1280by720"}, "--screen"},
      {{"run", "--ad-fill-floor", "4"}, "--ad-fill-floor"},
      {{"run", "--set", "AdsManager.showLogs"}, "Class.field=value"},
      {{"run", "--set", "NoSuchClass.x=1"}, "unknown class"},
      {{"run", "--set", "AdsManager.nope=1"}, "no field"},
      {{"run", "--set", "AdsManager.showLogs=maybe"}, "expected a boolean"},
      {{"run", "--scene", "Atlantis"}, "no such scene"},
      {{"run", "--input", "/nonexistent/timeline.json"}, "cannot open"},
      {{"run", "--bogus"}, "--bogus"},
  };
  for (auto& c : cases) {
    if (c.args.size() > 1 && c.args[1] != "--input") c.args.insert(c.args.end(), {"--prefs", prefs()});
    EXPECT_EQ(run(c.args), kBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

TEST_F(Cli, BadTimelinesNameTheFileAndEvent) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"[{\"at\": 1, ", "not valid JSON"},
      {"{}", "expected a JSON array"},
      {R"([{"tap": "Canvas/X"}])", "event 0: expected \"at\""},
      {R"([{"at": 0, "key": "Escape"}, {"at": 1}])", "event 1: no action"},
      {R"([{"at": 0, "tap": "A", "key": "Escape"}])", "more than one action"},
      {R"([{"at": 0, "call": "Nope.x"}])", "unknown class \"Nope\""},
      {R"([{"at": 0, "call": "AdsManager.Fly"}])", "no callable method \"Fly\""},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected"}])", "takes an int"},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected", "arg": "three"}])", "takes an int"},
      {R"([{"at": 0, "hold": "A"}])", "\"for\""},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "pressed", "x": 1, "y": 2}}])", "\"phase\""},
      {R"([{"at": 0, "tilt": [0, 1]}])", "[x, y, z]"},
      {R"([{"at": 0, "axis": {"Horizontal": "left"}}])", "expects a number"},
      {R"([{"at": 0, "key": "Escape", "for": 2}])", "unknown key \"for\""},
  };
  for (const auto& c : cases) {
    const auto file = write("timeline.json", c.text);
    EXPECT_EQ(run({"run", "--input", file.string(), "--prefs", prefs()}), kBadInput) << c.text;
    EXPECT_NE(err.str().find("timeline.json"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.text << " -> " << err.str();
  }
}

TEST_F(Cli, BrokenSceneFileExitsWithThreeAndKeepsPrefs) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": [{"name": "Splash", "file": "splash.json"}]})";
  std::ofstream(assets / "scenes" / "splash.json")
      << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  const std::string saved = R"({"ints": {"CompletedLevels": 4}})";
  write("prefs.json", saved);
  ::setenv("DUSTCART_ASSETS_DIR", assets.c_str(), 1);
  const int status = run({"run", "--prefs", prefs(), "--seconds", "1"});
  ::unsetenv("DUSTCART_ASSETS_DIR");
  EXPECT_EQ(status, kSceneFailed);
  EXPECT_NE(err.str().find("splash.json"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("/objects/0/components/0/type"), std::string::npos) << err.str();
  std::ifstream in(prefs());
  std::stringstream now;
  now << in.rdbuf();
  EXPECT_EQ(now.str(), saved);
}

TEST_F(Cli, DamagedPrefsAreRecoveredAndTheRunGoesOn) {
  write("prefs.json", "{\"ints\": {\"CompletedLevels\": 4");  // truncated
  const auto state = dir / "state.json";
  EXPECT_EQ(run({"run", "--prefs", prefs(), "--seconds", "0.5", "--state", state.string()}), kDone) << err.str();
  EXPECT_NE(out.str().find("is damaged"), std::string::npos) << out.str();
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(Cli, LogLinesAreStampedAndStateIsDumped) {
  const auto state = dir / "state.json";
  const auto tl = write("t.json", R"([{"at": 0.5, "call": "SplashManage.OnClickNo"}])");
  ASSERT_EQ(run({"run", "--prefs", prefs(), "--seconds", "6", "--input", tl.string(), "--set",
                 "AdsManager.showLogs=true", "--state", state.string()}),
            kDone)
      << err.str();
  // "<seconds with 3 decimals>\t<line>"
  std::istringstream lines(out.str());
  std::string first;
  std::getline(lines, first);
  ASSERT_GE(first.size(), 6u);
  EXPECT_EQ(first[first.find('.') + 4], '\t') << first;
  EXPECT_EQ(out.str().find("adnet: initialize"), std::string::npos) << "a No starts no ads";
  std::ifstream in(state);
  const Json j = Json::parse(in);
  EXPECT_EQ(j["prefs"]["ints"]["TermsShown"], 1);
  EXPECT_EQ(j["prefs"]["ints"]["userConsent"], 0);
  EXPECT_TRUE(j["state"].contains("gameMode"));
  EXPECT_TRUE(j["scene"].contains("name"));
  EXPECT_DOUBLE_EQ(j["gameSpeed"].get<double>(), 1.0);
  bool sawAds = false;
  for (const auto& o : j["objects"]) sawAds |= o["path"] == "AdsManager";
  EXPECT_TRUE(sawAds) << "the ad manager survives the load";
}

TEST_F(Cli, TheExampleTimelineWalksAFirstLaunchToTheCareerScene) {
  const auto state = dir / "state.json";
  ASSERT_EQ(run({"run", "--input", "examples/first-launch.json", "--seconds", "30", "--prefs", prefs(), "--quiet",
                 "--state", state.string()}),
            kDone)
      << err.str();
  std::ifstream in(state);
  const Json j = Json::parse(in);
  EXPECT_EQ(j["scene"]["index"], 5);
  EXPECT_EQ(j["state"]["gameMode"], "Career");
  EXPECT_EQ(j["state"]["controls"], "Steering");
  EXPECT_EQ(j["prefs"]["ints"]["userConsent"], 1);
  EXPECT_EQ(j["prefs"]["strings"]["InfoShown"], "Shown");
  // What the game wrote without an explicit save reached the file.
  std::ifstream saved(prefs());
  const Json file = Json::parse(saved);
  EXPECT_EQ(file["ints"]["TermsShown"], 1);
  EXPECT_EQ(file["ints"]["CompletedLevels"], 0);
}

TEST_F(Cli, TheSameInputGivesTheSameLog) {
  std::string logs[2];
  for (auto& log : logs) {
    fs::remove(dir / "prefs.json");
    fs::remove(dir / "prefs.json.bak");
    GameConstants::resetToInitialValues();
    ASSERT_EQ(run({"run", "--input", "examples/first-launch.json", "--seconds", "20", "--prefs", prefs(), "--set",
                   "AdsManager.showLogs=true"}),
              kDone);
    log = out.str();
  }
  EXPECT_GT(logs[0].size(), 1000u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace dc::cli
