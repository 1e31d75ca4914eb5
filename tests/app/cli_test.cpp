// The command line: arguments, timelines, exit statuses and the state dump.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/engine/engine.h"
#include "platform/media/render.h"
#include "platform/traffic/traffic_light_group.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"

namespace dc::cli {
namespace {

namespace fs = std::filesystem;

// Counts its frames on its object's label and in a count every probe shares.
class DumpProbe : public Component {
 public:
  // The count is static, so it carries over from one engine to the next; a test that checks it
  // sets it to 0 first.
  static inline int frames = 0;
  void update() override {
    ++frames;
    // The label is optional: on an object without a Text the probe only counts.
    if (Text* t = gameObject().getComponent<Text>()) t->setText("frame " + std::to_string(frames));
  }
};
// Registering the field is what lets the state dump list it, under "statics" by the class's name.
DC_REGISTER(DumpProbe, c) { c.staticField("frames", &DumpProbe::frames); }

// The tests share this scratch folder and in-process way of running the command. `run` returns the
// exit status and leaves the output in `out` and `err`; `write` makes input files in the folder,
// and `prefs` names a prefs file there, so that runs given it leave the player's own file alone.
struct Cli : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dc_cli_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Constants set by one test, through --set or by a played scene, are static and would
    // otherwise be the next test's starting values.
    GameConstants::resetToInitialValues();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned. Writing the same name again replaces the old text.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  int run(std::vector<std::string> args) {
    // A test may run the command many times; without this, a message from an earlier case could
    // satisfy a later check.
    out.str("");
    err.str("");
    return main(args, out, err);
  }
  // The path is the same for the whole test, so a second run starts from what the first one saved
  // unless the test removes the file.
  std::string prefs() const { return (dir / "prefs.json").string(); }
};

// Each case is a command line with a piece of the message it must give. Where a case quotes more
// of the message, it also fixes the allowed range or the value that is echoed back.
TEST_F(Cli, BadArgumentsExitWithTwoAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "subcommand"},
      {{"fly"}, "subcommand"},
      {{"run", "--fps", "0"}, "--fps"},
      {{"run", "--seconds", "-1"}, "--seconds"},
      {{"run", "--screen", "1280by720"}, "--screen"},
      {{"run", "--ad-fill-floor", "4"}, "--ad-fill-floor"},
      {{"run", "--set", "AdsManager.showLogs"}, "Class.field=value"},
      {{"run", "--set", "NoSuchClass.x=1"}, "unknown class"},
      {{"run", "--set", "AdsManager.nope=1"}, "no field"},
      {{"run", "--set", "AdsManager.showLogs=maybe"}, "expected a boolean"},
      {{"run", "--scene", "Atlantis"}, "no such scene"},
      {{"run", "--input", "/nonexistent/timeline.json"},
       "--input /nonexistent/timeline.json: cannot read the timeline"},
      {{"run", "--bogus"}, "--bogus"},
      {{"run", "--scene", "99999999999"}, "no such scene"},
      {{"run", "--screen", "99999999999x720"}, "--screen"},
      {{"run", "--screen", "-1280x720"}, "--screen"},
      {{"run", "--seconds", "1e300"}, "--seconds"},
      // CLI11's range checks let NaN through: every number is checked finite.
      {{"run", "--fps", "nan"}, "--fps: expected a number from 1 to 1000, got \"nan\""},
      {{"run", "--fps", "inf"}, "--fps: expected a number"},
      {{"run", "--seconds", "nan"}, "--seconds: expected a number above 0, at most 1e+09, got \"nan\""},
      {{"run", "--seconds", "inf"}, "--seconds: expected a number"},
      {{"run", "--seconds", "-inf"}, "--seconds: expected a number"},
      {{"run", "--seconds", "0"}, "--seconds: expected a number"},
      {{"run", "--ad-fill-floor", "nan"}, "--ad-fill-floor"},
      {{"run", "--screen", "-1x5"}, "--screen: expected WxH"},
      {{"run", "--screen", "1e9x1"}, "--screen: expected WxH"},
      {{"run", "--screen", "5x-5"}, "--screen: expected WxH"},
      {{"run", "--screen", "nanxnan"}, "--screen: expected WxH"},
      {{"run", "--screen", "0x720"}, "--screen: expected WxH"},
      {{"run", "--scene", ""}, "--scene \"\": no such scene in the build list (0 Splash"},
      {{"play", "--fps", "nan"}, "--fps: expected a number"},
      {{"play", "--seconds", "nan"}, "--seconds: expected a number"},
      {{"play", "--screenshot", "a.png", "--screenshot-at", "nan"}, "--screenshot-at: expected a number from 0"},
      {{"play", "--screenshot", "a.png", "--screenshot-at", "inf"}, "--screenshot-at: expected a number from 0"},
      {{"play", "--screen", "1280x-720"}, "--screen: expected WxH"},
      {{"play", "--fps", "0"}, "--fps"},
      {{"play", "--set", "AdsManager.nope=1"}, "no field"},
      {{"play", "--screenshot", "a.png"}, "--screenshot-at"},
      {{"play", "--screenshot", "a.jpg", "--screenshot-at", "1"}, "FILE.png"},
      {{"play", "--screenshot-at", "-1", "--screenshot", "a.png"}, "--screenshot-at"},
      {{"play", "--seconds", "2", "--screenshot", "a.png", "--screenshot-at", "3"}, "after the end"},
      {{"play", "--quality", "medium"}, "--quality"},
      {{"run", "--quality", "low"}, "--quality"},
  };
  for (auto& c : cases) {
    // Cases with options get a prefs file in the scratch folder, so one that was wrongly accepted
    // would not save over the player's own. An empty line and a lone unknown word have no
    // subcommand that could take the option.
    if (c.args.size() > 1 && c.args[1] != "--input") c.args.insert(c.args.end(), {"--prefs", prefs()});
    EXPECT_EQ(run(c.args), kBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

// One fault to a timeline, from broken JSON through missing, unknown and mistyped fields to
// arguments that do not suit the called method. Events are numbered from 0 in the messages, so a
// fault in the second one reads "event 1".
TEST_F(Cli, BadTimelinesNameTheFileAndEvent) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"[{\"at\": 1, ", "not valid JSON"},
      {"{}", "expected a JSON array"},
      {R"([{"tap": "Canvas/X"}])", "event 0: expected \"at\""},
      {R"([{"at": -1, "tap": "Canvas/X"}])", "event 0: expected \"at\""},
      {R"([{"at": "soon", "tap": "Canvas/X"}])", "event 0: at: expected a number"},
      {R"([{"at": 0, "tapp": "Canvas/X"}])", "event 0: unknown field \"tapp\""},
      {R"([{"at": 0, "tap": "A"}, 5])", "event 1: expected an object"},
      {R"([{"at": 0, "key": "Escape"}, {"at": 1}])", "event 1: no action"},
      {R"([{"at": 0, "tap": "A", "key": "Escape"}])", "more than one action"},
      {R"([{"at": 0, "call": "Nope.x"}])", "unknown class \"Nope\""},
      {R"([{"at": 0, "call": "AdsManager.Fly"}])", "no callable method \"Fly\""},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected"}])", "takes an int"},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected", "arg": "three"}])", "takes an int"},
      {R"([{"at": 0, "hold": "A"}])", "\"for\""},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "pressed", "x": 1, "y": 2}}])", "touch: phase: expected one of"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "began", "x": 1}}])", "touch: expected \"y\""},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "began", "x": 1, "y": 2, "z": 3}}])", "touch: unknown field \"z\""},
      {R"([{"at": 0, "tilt": [0, 1]}])", "[x, y, z]"},
      {R"([{"at": 0, "axis": {"Horizontal": "left"}}])", "axis: \"Horizontal\": expected a number"},
      {R"([{"at": 0, "key": "Escape", "for": -1}])", "0 or more"},
      {R"([{"at": 0, "key": "Escape", "for": "long"}])", "for: expected a number"},
      {R"([{"at": 0, "tap": "A"}, {"at": 1, "key": "Space"}])",
       R"(event 1: unknown key "Space" (did you mean "space"?); the keys are "Escape", "space", "return", "tab", )"
       R"("left ctrl", "right ctrl", "left shift", "right shift", "left alt", "right alt", "up", "down", "left", )"
       R"("right", "a", "b", "c")"},
      {R"([{"at": 0, "key": "F1", "for": 1}])", R"(event 0: unknown key "F1"; the keys are "Escape", )"},
      {R"([{"at": 0, "call": "SplashManage.OnClickNo", "object": 5}])", "object: expected a string"},
      {R"([{"at": 0, "call": "SplashManage.OnClickNo", "arg": 1}])", "takes no argument"},
      {R"([{"at": 0, "call": "Rigidbody.setMass", "arg": -1}])", "setMass takes a float: expected a number from 0.001"},
      {R"([{"at": 0, "key": "a", "state": "held"}])", "event 0: state: expected \"down\" or \"up\", got \"held\""},
      {R"([{"at": 0, "key": "a", "state": "down", "for": 1}])", "\"for\" or \"state\", not both"},
      {R"([{"at": 0, "mouse": {"x": 1, "y": 2, "button": 0}}])", "mouse: \"button\" and \"down\" go together"},
      {R"([{"at": 0, "mouse": {"x": 1, "y": 2, "button": 3, "down": true}}])", "mouse: button: expected 0, 1 or 2"},
      {R"([{"at": 0, "mouse": {"x": 1}}])", "mouse: expected \"y\""},
      {R"([{"at": 0, "screen": {"width": 0, "height": 720}}])", "screen: width:"},
      {R"([{"at": 0, "screen": {"width": 1280, "height": 16385}}])", "screen: height:"},
      {R"([{"at": 0, "device": {}}])", "device: expected \"mouseMirrorsTouches\""},
      {R"([{"at": 0, "window": {"width": 320, "height": 0, "mouseMirrorsTouches": true}}])", "window: height:"},
      {R"([{"at": 0, "window": {"width": 320, "height": 180}}])", "window: expected \"mouseMirrorsTouches\""},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so the name looked for in the message below is the same
    // for all.
    const auto file = write("timeline.json", c.text);
    EXPECT_EQ(run({"run", "--input", file.string(), "--prefs", prefs()}), kBadInput) << c.text;
    EXPECT_NE(err.str().find("timeline.json"), std::string::npos) << err.str();
    // The failure text shows the timeline beside the message it got, since the cases differ only
    // in their JSON.
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.text << " -> " << err.str();
  }
}

// `nested(3)` is "[[[]]]". The brackets balance, so the depth is the only thing to refuse.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// `longArray(3)` is "[12345, 12345, 12345]" and `longArray(0)` is "[]". With 20000 elements the
// text is 140000 characters long, valid JSON that is far too big to quote in a message.
std::string longArray(std::size_t n) {
  std::string s = "[";
  for (std::size_t i = 0; i < n; ++i) s += i ? ", 12345" : "12345";
  return s + "]";
}

// Documents built to break readers: each is refused with exit status 2 and a
// short message that names the file and, past the top level, the event.
TEST_F(Cli, HostileTimelinesAreRefusedWithAShortMessage) {
  // The numbers sit just past different limits. 1e400 is too big for a double, so parsing itself
  // fails; 1e39 fits a double but not a float, whose largest value is about 3.4e38; 2147483648 is
  // one more than the largest 32-bit int. Each therefore has to be caught at a different step.
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {nested(100000), "nested deeper than"},
      {R"([{"at": 0, "tap": )" + nested(100000) + "}]", "nested deeper than"},
      {R"([{"at": 1e400, "tap": "A"}])", "number overflow"},
      {R"([{"at": 0, "hold": "A", "for": -1e400}])", "number overflow"},
      {"[{\"at\": 0, \"key\": \"\xff\xfe\"}]", "not valid JSON"},
      {"[{\"at\": 0, \"key\": \"Esc", "not valid JSON"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": 1.5, "x": 1, "y": 2}}])", "event 0: touch: phase: expected one of"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": true, "x": 1, "y": 2}}])", "event 0: touch: phase: expected one of"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": 7, "x": 1, "y": 2}}])", "event 0: touch: phase: expected one of"},
      {R"([{"at": 0, "touch": {"id": 10000000000, "phase": "began", "x": 1, "y": 2}}])", "id: integer out of range"},
      {R"([{"at": 0, "touch": {"id": 0.5, "phase": "began", "x": 1, "y": 2}}])", "id: expected an integer"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "began", "x": 1e39, "y": 2}}])", "x: number out of range"},
      {R"([{"at": 0, "tilt": [0, 0, -1e39]}])", "tilt: number out of range"},
      {R"([{"at": 0, "axis": {"Horizontal": 1e39}}])", "number out of range"},
      {R"([{"at": 0, "axis": {}}])", "axis: expected {\"Name\": value}"},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected", "arg": 1e30}])", "takes an int"},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected", "arg": 2147483648}])", "takes an int"},
      {R"([{"at": 0, "call": "LevelSelecScript.hookLevelSelected", "arg": [1]}])", "takes an int"},
      {R"([{"at": 0, "call": "Slider.setValue", "arg": 1e39}])", "takes a float"},
      {R"([{"at": 0, "call": "Text.setText", "arg": )" + longArray(20000) + "}]", "takes a string"},
      {R"([{"at": 0, "key": )" + longArray(20000) + "}]", "key: expected a string"},
      {R"([{"at": 0, "call": ")" + std::string(100000, 'C') + R"(.x"}])", "unknown class"},
  };
  for (const auto& c : cases) {
    const auto file = write("timeline.json", c.text);
    // On failure the expected message is shown and not the timeline, which can be 200000
    // characters long.
    EXPECT_EQ(run({"run", "--input", file.string(), "--prefs", prefs()}), kBadInput) << c.says;
    EXPECT_NE(err.str().find("timeline.json"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.says << " -> " << err.str();
    // The longest inputs run to hundreds of thousands of characters, so a message that echoed a
    // whole value would break this bound.
    EXPECT_LT(err.str().size(), 400u) << c.says;
  }
}

TEST_F(Cli, HostileSetValuesAreRefusedWithAShortMessage) {
  // The three fields cover an int, a number and a boolean. For the int, 1.5 and 1e400 are not
  // integers at all, while 10000000000 is one that does not fit, and the messages keep the two
  // apart.
  struct Case {
    std::string set;
    const char* says;
  } cases[] = {
      {"GameConstants.selectedLevel=1e400", "expected an integer"},
      {"GameConstants.selectedLevel=10000000000", "integer out of range"},
      {"GameConstants.selectedLevel=-10000000000", "integer out of range"},
      {"GameConstants.selectedLevel=1.5", "expected an integer"},
      {"AdsManager.countTime=1e39", "number out of range"},
      {"AdsManager.countTime=1e400", "expected a number"},
      {"AdsManager.showLogs=" + nested(100000), "expected a boolean"},
      {"AdsManager.showLogs=" + longArray(20000), "expected a boolean"},
      {"AdsManager.showLogs=\"" + std::string(100000, 'x') + "\"", "expected a boolean"},
      {"AdsManager.countTime=\xff\xfe", "expected a number"},
      {std::string(100000, 'C') + ".x=1", "unknown class"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run({"run", "--set", c.set, "--prefs", prefs()}), kBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << c.says << " -> " << err.str();
    EXPECT_LT(err.str().size(), 400u) << c.says;
  }
  // Four of the cases aim at this field, which must still hold the value the fixture's reset gave
  // it.
  EXPECT_EQ(GameConstants::selectedLevel, 0) << "a refused value is never half set";
}

// What the game reads is looked at before a byte is read: a FIFO, a device,
// a folder or a file over the size limit is refused at once (none of them
// would end, or fit), with the option or file named.
TEST_F(Cli, InputsThatAreNoBoundedFileAreRefusedBeforeReading) {
  // Opening a FIFO for reading waits for a writer, and none ever comes here. If the check came
  // after the open, this test would hang rather than fail.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  const fs::path sparse = write("huge.json", "");
  // The size is 2 * 2^30 = 2147483648 bytes, the number the message must give. The
  // `std::uintmax_t` matters: the same shift on a plain int would overflow.
  fs::resize_file(sparse, std::uintmax_t{2} << 30);  // 2 GiB, sparse
  fs::create_directories(dir / "folder.json");
  struct Case {
    std::string file;
    const char* why;
  } cases[] = {
      {(dir / "fifo.json").string(), "a FIFO, not a regular file"},
      {"/dev/zero", "a character device, not a regular file"},
      {sparse.string(), "2147483648 bytes, over the 64 MiB limit"},
      {(dir / "folder.json").string(), "a directory, not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run({"run", "--input", c.file, "--prefs", prefs()}), kBadInput) << c.file;
    // The whole of `err` is compared, so the message must be this one line, with the option, the
    // path and the reason in that order.
    EXPECT_EQ(err.str(), "dustcart: --input " + c.file + ": cannot read the timeline: " + c.why + "\n");
  }
  EXPECT_FALSE(fs::exists(prefs())) << "nothing ran";

  // The same guard on a scene file (exit 3, naming it) and on --prefs (exit 2).
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // A build list with a single scene is all the assets this run needs: the start scene's file is
  // then the FIFO made below.
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": [{"name": "Splash", "file": "splash.json"}]})";
  ASSERT_EQ(::mkfifo((assets / "scenes" / "splash.json").c_str(), 0600), 0);
  ::setenv("DUSTCART_ASSETS_DIR", assets.c_str(), 1);
  // The status is kept so that the environment variable can be dropped before the checks; left
  // set, it would point later runs in this process at this folder.
  const int status = run({"run", "--prefs", prefs(), "--seconds", "1", "--quiet"});
  ::unsetenv("DUSTCART_ASSETS_DIR");
  // The file was named by the build list and not on the command line, so the status is that of a
  // failed scene, not of bad input.
  EXPECT_EQ(status, kSceneFailed);
  EXPECT_NE(err.str().find("splash.json: cannot open the file: a FIFO, not a regular file"), std::string::npos)
      << err.str();
  for (const auto& c : cases) {
    if (c.file == sparse.string()) continue;  // a regular file: read as prefs, and refused with a log line
    EXPECT_EQ(run({"run", "--prefs", c.file}), kBadInput) << c.file;
    // Here the reason follows the path directly, without the "cannot read the timeline" that
    // --input puts between them.
    EXPECT_EQ(err.str(), "dustcart: --prefs " + c.file + ": " + c.why + "\n");
  }
  // The FIFO was given both as a timeline and as the prefs file; saving over it would have left a
  // regular file in its place.
  EXPECT_EQ(fs::status(dir / "fifo.json").type(), fs::file_type::fifo);
}

// --state replaces the file a link names, in that file's folder, and the
// link stays a link; a path that is there and is no file is refused before
// the run, and stays what it was.
TEST_F(Cli, StateIsWrittenThroughLinksAndNeverOverWhatIsNoFile) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  // The dangling link leads into this folder, which has to exist already for the state file to be
  // created in it.
  fs::create_directories(dir / "made");
  write("old.json", "old");
  // Link targets are relative to the folder the link is in, so this one means `dir / "old.json"`
  // whatever the working directory is.
  fs::create_symlink("old.json", dir / "to-old");
  fs::create_symlink("made/state.json", dir / "to-new");  // dangling until written
  // An empty `says` stands for a run that must succeed and print nothing on `err`.
  struct Case {
    const char* name;
    int status;
    const char* says;
  } cases[] = {
      {"fifo", kBadInput, "a FIFO, not a regular file"},
      {"folder", kBadInput, "a directory, not a regular file"},
      {"to-old", kDone, ""},
      {"to-new", kDone, ""},
  };
  for (const auto& c : cases) {
    const fs::path state = dir / c.name;
    EXPECT_EQ(run({"run", "--seconds", "0.1", "--quiet", "--prefs", prefs(), "--state", state.string()}), c.status)
        << c.name << ": " << err.str();
    // The test on the first character picks the expected text: a full refusal naming the path, or
    // nothing at all.
    EXPECT_EQ(err.str(), *c.says ? "dustcart: --state " + state.string() + ": " + c.says + "\n" : "") << c.name;
  }
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  // Renaming a finished file onto the link's own path would replace the link, and the file it
  // names would keep its old content.
  for (const char* link : {"to-old", "to-new"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
  for (const fs::path& file : {dir / "old.json", dir / "made" / "state.json"}) {
    std::ifstream in(file);
    // With exceptions off, text that does not parse gives a value that contains nothing, so the
    // check fails without throwing. The "old" written above is not JSON, so passing proves that
    // old.json was replaced.
    EXPECT_TRUE(Json::parse(in, nullptr, false).contains("objects")) << file;
  }
}

TEST_F(Cli, PlayTakesRunsOptionsAndPairsScreenshotsWithTheirTimes) {
  // The times are given out of order on purpose. The first --screenshot goes with the first
  // --screenshot-at and the second with the second, so late.png belongs to 3 s and early.png to 1
  // s, both inside the 5 s run.
  const Command c = parseCommand({"play",
                                  "--scene",
                                  "ProvingGround",
                                  "--seconds",
                                  "5",
                                  "--screen",
                                  "640x360",
                                  "--screenshot",
                                  "late.png",
                                  "--screenshot-at",
                                  "3",
                                  "--screenshot",
                                  "early.png",
                                  "--screenshot-at",
                                  "1",
                                  "--desktop-keys",
                                  "--fullscreen",
                                  "--quality",
                                  "low",
                                  "--record",
                                  "session.json"});
  const auto* p = std::get_if<PlayOptions>(&c);
  // `get_if` gives null when another command was parsed, so the test has to stop here before `p`
  // is used.
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->timed);
  EXPECT_EQ(p->run.seconds, 5);
  EXPECT_EQ(p->run.scene, "ProvingGround");
  EXPECT_EQ(p->run.width, 640);
  EXPECT_TRUE(p->run.desktopKeys);
  EXPECT_TRUE(p->fullscreen);
  EXPECT_EQ(p->record, "session.json");
  EXPECT_EQ(p->quality, PlayOptions::Quality::Low);
  // The size is asserted because the lines below index both entries.
  ASSERT_EQ(p->screenshots.size(), 2u);
  EXPECT_EQ(p->screenshots[0].file, "early.png");  // in time order, each with its own time
  EXPECT_EQ(p->screenshots[0].at, 1);
  EXPECT_EQ(p->screenshots[1].file, "late.png");

  // `std::get` throws if the words were parsed as another command, which fails the test by itself.
  const auto untimed = std::get<PlayOptions>(parseCommand({"play"}));
  EXPECT_FALSE(untimed.timed) << "without --seconds it runs until the window closes";
  EXPECT_FALSE(untimed.run.desktopKeys);
  EXPECT_TRUE(untimed.record.empty());
  // The same switch is accepted by `run`, where it sits directly in the options rather than in a
  // nested `run` member.
  EXPECT_TRUE(std::get<RunOptions>(parseCommand({"run", "--desktop-keys"})).desktopKeys);
  EXPECT_EQ(untimed.quality, PlayOptions::Quality::High);
}

TEST_F(Cli, TimelineEventsCarryEveryActionsValuesInTimeOrder) {
  // The events are written in nearly reverse order, with two ties. Sorted by time they become the
  // key at 0, the call and the hold at 0.5, the axes and the tilt at 1, and the touch at 2; the
  // indices below follow that order.
  const auto events = parseTimeline(R"([
    {"at": 2, "touch": {"id": 3, "phase": "ended", "x": 10.5, "y": -4}},
    {"at": 1, "axis": {"Horizontal": -1, "Vertical": 0.5}},
    {"at": 1, "tilt": [0, -1, 0.25]},
    {"at": 0.5, "call": "LevelSelecScript.hookLevelSelected", "arg": 3.0, "object": "Canvas/LevelPanel"},
    {"at": 0.5, "hold": "Canvas/Gas", "for": 1.5},
    {"at": 0, "key": "Escape"}
  ])",
                                    "t.json");
  using K = TimelineEvent::Kind;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, K::Key);
  EXPECT_EQ(events[0].key, "Escape");
  EXPECT_EQ(events[1].kind, K::Call) << "ties keep file order";
  EXPECT_EQ(events[1].cls, "LevelSelecScript");
  EXPECT_EQ(events[1].method, "hookLevelSelected");
  EXPECT_EQ(events[1].object, "Canvas/LevelPanel");
  // The argument is written 3.0, and `std::get<int>` throws unless it was stored as an int, so the
  // conversion must have happened while parsing.
  EXPECT_EQ(std::get<int>(events[1].arg), 3) << "a whole number passes for an int";
  EXPECT_EQ(events[2].kind, K::Hold);
  EXPECT_DOUBLE_EQ(events[2].holdFor, 1.5);
  EXPECT_EQ(events[3].kind, K::Axis);
  // Both entries are read by index below, so the count has to be right first.
  ASSERT_EQ(events[3].axes.size(), 2u);
  EXPECT_EQ(events[3].axes[0], (std::pair<std::string, float>{"Horizontal", -1.f}));
  EXPECT_EQ(events[3].axes[1], (std::pair<std::string, float>{"Vertical", 0.5f}));
  EXPECT_EQ(events[4].kind, K::Tilt);
  EXPECT_EQ(events[4].tilt, Vec3(0, -1, 0.25f));
  EXPECT_EQ(events[5].kind, K::Touch);
  EXPECT_EQ(events[5].touchId, 3);
  EXPECT_EQ(events[5].phase, TouchPhase::Ended);
  EXPECT_EQ(events[5].point, Vec2(10.5f, -4));
  EXPECT_DOUBLE_EQ(events[5].at, 2);
}

// A key with no "for" counts as down in one frame. Held for 0.5 s at 60 frames a second it is down
// in 0.5 * 60 = 30 frames.
TEST_F(Cli, AKeyIsPressedForOneFrameOrHeldForItsTime) {
  struct Case {
    const char* timeline;
    int framesDown;
  };
  const Case cases[] = {
      {R"([{"at": 0, "key": "Escape"}])", 1},
      {R"([{"at": 0, "key": "Escape", "for": 0.5}])", 30},
  };
  for (const auto& c : cases) {
    // Each case has its own engine and player, so a key still down in one cannot be counted in the
    // next.
    Engine engine(EngineConfig::codeOnly());
    TimelinePlayer player(parseTimeline(c.timeline, "t.json"));
    int down = 0;
    // 90 frames are 1.5 s, well past the end of the longer hold, so a key that was not let go
    // would push the count over 30.
    for (int frame = 0; frame < 90; ++frame) {
      // The order matters: the events due are applied, the frame is stepped, and only then is the
      // key read. The time is worked out from the frame number, so rounding errors do not add up
      // over the loop.
      player.apply(engine, frame / 60.0);
      engine.step(1.0 / 60);
      down += engine.input().getKey("Escape") ? 1 : 0;
    }
    EXPECT_EQ(down, c.framesDown) << c.timeline;
  }
}

TEST_F(Cli, BrokenSceneFileExitsWithThreeAndKeepsPrefs) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // The scene is listed properly and its file is valid JSON; only the component type inside is
  // unknown, so the failure comes from building the scene and not from reading the file.
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": [{"name": "Splash", "file": "splash.json"}]})";
  std::ofstream(assets / "scenes" / "splash.json")
      << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  // Progress the player already has, to be found again byte for byte after the failed start.
  const std::string saved = R"({"ints": {"CompletedLevels": 4}})";
  write("prefs.json", saved);
  ::setenv("DUSTCART_ASSETS_DIR", assets.c_str(), 1);
  const int status = run({"run", "--prefs", prefs(), "--seconds", "1"});
  ::unsetenv("DUSTCART_ASSETS_DIR");
  EXPECT_EQ(status, kSceneFailed);
  EXPECT_NE(err.str().find("splash.json"), std::string::npos) << err.str();
  // The message gives the JSON pointer to the fault: the first object, its first component, the
  // type.
  EXPECT_NE(err.str().find("/objects/0/components/0/type"), std::string::npos) << err.str();
  std::ifstream in(prefs());
  std::stringstream now;
  now << in.rdbuf();
  EXPECT_EQ(now.str(), saved);
}

TEST_F(Cli, DamagedPrefsAreRecoveredAndTheRunGoesOn) {
  // Both closing braces are missing, as after a write that was cut short.
  write("prefs.json", "{\"ints\": {\"CompletedLevels\": 4");  // truncated
  const auto state = dir / "state.json";
  // Damaged prefs do not count as bad input: the run finishes normally, says so in its log and
  // keeps the damaged file under another name.
  EXPECT_EQ(run({"run", "--prefs", prefs(), "--seconds", "0.5", "--state", state.string()}), kDone) << err.str();
  EXPECT_NE(out.str().find("is damaged"), std::string::npos) << out.str();
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(Cli, LogLinesAreStampedAndStateIsDumped) {
  const auto state = dir / "state.json";
  // Half a second in, the consent question is answered with No. The dump must then show the terms
  // as shown and the consent as 0.
  const auto tl = write("t.json", R"([{"at": 0.5, "call": "SplashManage.OnClickNo"}])");
  ASSERT_EQ(run({"run", "--prefs", prefs(), "--seconds", "6", "--input", tl.string(), "--set",
                 "AdsManager.showLogs=true", "--state", state.string()}),
            kDone)
      << err.str();
  // "<seconds with 3 decimals>\t<line>"
  std::istringstream lines(out.str());
  std::string first;
  std::getline(lines, first);
  // The shortest stamp, such as "0.000" and its tab, is six characters long, so a shorter line
  // cannot be stamped.
  ASSERT_GE(first.size(), 6u);
  // In "0.017" the point is at index 1 and the tab follows at 5, four places on, however many
  // digits the seconds have.
  EXPECT_EQ(first[first.find('.') + 4], '\t') << first;
  // `showLogs` was switched on for this run, so the missing line cannot be put down to that switch
  // being off.
  EXPECT_EQ(out.str().find("adnet: initialize"), std::string::npos) << "a No starts no ads";
  std::ifstream in(state);
  const Json j = Json::parse(in);
  EXPECT_EQ(j["prefs"]["ints"]["TermsShown"], 1);
  EXPECT_EQ(j["prefs"]["ints"]["userConsent"], 0);
  EXPECT_TRUE(j["state"].contains("gameMode"));
  EXPECT_TRUE(j["scene"].contains("name"));
  EXPECT_DOUBLE_EQ(j["gameSpeed"].get<double>(), 1.0);
  // The ad manager is looked up by path, as its place in the list depends on what else is alive.
  bool sawAds = false;
  for (const auto& o : j["objects"]) sawAds |= o["path"] == "AdsManager";
  EXPECT_TRUE(sawAds) << "the ad manager survives the load";
}

// An object with a rigid body is dumped with its velocity; others are not.
TEST_F(Cli, TheStateGivesARigidBodysVelocity) {
  const auto state = dir / "state.json";
  // The pedal is set to 1 at 0.1 s and no later event takes it back, so the truck has the
  // remaining 2.9 s to gather speed.
  const auto tl = write("t.json", R"([{"at": 0.1, "call": "VehicleTouchInput.hookAccelrateAxis", "arg": 1}])");
  ASSERT_EQ(run({"run", "--scene", "ProvingGround", "--prefs", prefs(), "--seconds", "3", "--input", tl.string(),
                 "--state", state.string(), "--quiet"}),
            kDone)
      << err.str();
  std::ifstream in(state);
  const Json j = Json::parse(in);
  // Without this flag the test would pass if the truck were missing from the dump, since the
  // checks inside the loop would simply not run.
  bool sawTruck = false;
  for (const auto& o : j["objects"]) {
    if (o["path"] == "Vehicles/DrumTruck") {
      sawTruck = true;
      // Asserted because reading a missing key from a const JSON value is undefined behaviour.
      ASSERT_TRUE(o.contains("velocity"));
      // Driving off along its forward axis (+z).
      EXPECT_GT(o["velocity"][2].get<double>(), 1.0);
    }
    if (o["path"] == "World/Ground") {
      EXPECT_FALSE(o.contains("velocity")) << "a static collider has no velocity";
    }
  }
  EXPECT_TRUE(sawTruck);
}

// JSON has no NaN: a number that is not finite is written as null, and the
// log names each by its JSON pointer; a sound dump logs nothing.
TEST_F(Cli, TheStateWritesNumbersThatAreNotFiniteAsNullAndSaysWhere) {
  Engine engine(EngineConfig::codeOnly());
  GameObject* lost = GameObject::create("Crate");
  // The log outlives an engine, so older lines are dropped before asking what this dump wrote.
  Log::clear();
  EXPECT_FALSE(stateDump(engine).dump().empty());
  EXPECT_FALSE(Log::contains("state dump")) << "a sound dump says nothing";

  // One coordinate is not a number and one constant is infinite: two different kinds in two parts
  // of the dump, which the log line must count together as 2.
  lost->setPosition(Vec3(1, std::numeric_limits<float>::quiet_NaN(), 3));
  GameConstants::divider = std::numeric_limits<float>::infinity();
  const Json j = stateDump(engine);
  EXPECT_TRUE(j["state"]["divider"].is_null());
  const Json& o = j["objects"][0];
  // The checks below only mean something if the first object is the crate.
  ASSERT_EQ(o["path"], "Crate");
  // The neighbours of the lost coordinate keep their values, so null replaces the one number and
  // not the whole position.
  EXPECT_EQ(o["position"][0], 1.0);
  EXPECT_TRUE(o["position"][1].is_null());
  EXPECT_EQ(o["position"][2], 3.0);
  EXPECT_TRUE(Log::contains("state dump: 2 numbers not finite, written as null: /objects/0/position/1, /state/divider"))
      << (Log::lines().empty() ? "" : Log::lines().back().text);
  // The infinite divider is a static that outlives this engine, so it is put back for whatever
  // runs next in the process.
  GameConstants::resetToInitialValues();
}

// What the screen shows is in the dump: a label's text as a script left it,
// a text mesh's, a line's points, each light group's lights and the time to
// their next change; and every class's shared fields, by class.
TEST_F(Cli, TheStateGivesTextsLinesLightsAndEveryClasssStatics) {
  Engine engine(EngineConfig::codeOnly());
  // The dump is expected to show exactly the frames stepped below, so counts from an earlier
  // engine must go.
  DumpProbe::frames = 0;
  // Set by hand so that the dump has a value to show; it appears as "TaskDone" under
  // "CareerModeManager", the name it is registered by and not that of the C++ class.
  CareerTask::done = true;
  GameObject* label = GameObject::create("Label");
  label->addComponent<Text>()->setText("start");
  label->addComponent<DumpProbe>();
  GameObject::create("Sign")->addComponent<TextMesh3D>()->setText("Yard");
  const std::vector<Vec3> route = {{0, 0, 0}, {5, 0, 2.5f}};
  GameObject::create("Route")->addComponent<LineRenderer>()->setPositions(route);
  GameObject* lights = GameObject::create("Lights");
  auto* clock = lights->addComponent<TrafficLightManager>();  // 25 s green, 5 s yellow
  auto* junction = lights->addComponent<TrafficLightGroup>();
  // The junction takes its phase from this clock. The group on "Unwired" is left without one, to
  // show what the dump says then.
  junction->manager = Ref<TrafficLightManager>(clock);
  GameObject::create("Unwired")->addComponent<TrafficLightGroup>();
  // 27 * 50 = 1350 steps of 1/50 s are 27 s: the 25 s of green are over and 2 of the 5 s of yellow
  // have passed, which leaves 3 s.
  for (int i = 0; i < 27 * 50; ++i) engine.step(1.0 / 50);

  const Json j = stateDump(engine);
  // Put back straight after the dump, before the checks, because the flag is shared by the whole
  // process.
  CareerTask::done = false;
  // Looking up an unknown path here quietly adds a null entry, for which "does not contain" would
  // hold. The objects checked for missing fields are therefore also checked for one they must
  // have.
  std::map<std::string, Json> byPath;
  for (const auto& o : j["objects"]) byPath[o["path"]] = o;
  // The probe replaced "start" on every one of the 1350 steps; the dump must show the text as it
  // stands, not as it was first set.
  EXPECT_EQ(byPath["Label"]["text"], "frame 1350");
  EXPECT_EQ(byPath["Sign"]["text"], "Yard");
  EXPECT_EQ(byPath["Route"]["points"], Json::parse("[[0, 0, 0], [5, 0, 2.5]]"));
  EXPECT_EQ(byPath["Lights"]["lightPhase"], Json::parse(R"({"northSouth": "yellow", "eastWest": "red"})"));
  // The tolerance is two and a half steps of 0.02 s, room for the rounding in 1350 added steps.
  EXPECT_NEAR(byPath["Lights"]["timeLeft"].get<double>(), 3, 0.05);
  EXPECT_EQ(byPath["Unwired"]["lightPhase"], Json::parse(R"({"northSouth": "green", "eastWest": "green"})"));
  EXPECT_FALSE(byPath["Unwired"].contains("timeLeft")) << "lights without a clock never change";
  for (const char* plain : {"Lights", "Route", "Sign"}) EXPECT_FALSE(byPath[plain].contains("value")) << plain;
  EXPECT_FALSE(byPath["Route"].contains("text"));

  EXPECT_EQ(j["statics"]["DumpProbe"]["frames"], 1350);
  EXPECT_EQ(j["statics"]["CareerModeManager"]["TaskDone"], true);
  EXPECT_FALSE(j["statics"].contains("GameConstants")) << "the game's constants are the state, only there";
  EXPECT_TRUE(j["state"].contains("gameMode"));
  EXPECT_FALSE(j["statics"].contains("Text")) << "only classes with shared fields";
}

// A career level chosen outside the ten, by hand or by `--set`, opens the
// first level with a line rather than an empty city.
TEST_F(Cli, ACareerLevelOutOfRangeOpensTheFirstLevel) {
  // `loadedLevel` counts from 0, so the ten levels are 0 to 9. The cases are the values just
  // outside at each end, and the largest int.
  for (const char* level : {"-1", "10", "2147483647"}) {
    // `SetUp` runs once for the whole test, so the value set by the case before has to be cleared
    // here.
    GameConstants::resetToInitialValues();
    const auto state = dir / "state.json";
    ASSERT_EQ(run({"run", "--scene", "CareerMode", "--prefs", prefs(), "--seconds", "0.1", "--set",
                   std::string("GameConstants.loadedLevel=") + level, "--state", state.string()}),
              kDone)
        << err.str();
    // The line repeats the value as it was given, counted from 0, but names the level it opens
    // counted from 1.
    EXPECT_NE(out.str().find(std::string("CareerModeManager: loadedLevel ") + level +
                             " is not a career level, opening level 1"),
              std::string::npos)
        << level;
    std::ifstream in(state);
    const Json j = Json::parse(in);
    for (const auto& o : j["objects"])
      if (o["path"] == "Levels/Level1") EXPECT_TRUE(o["active"].get<bool>()) << level;
  }
}

TEST_F(Cli, TheExampleTimelineWalksAFirstLaunchToTheCareerScene) {
  const auto state = dir / "state.json";
  ASSERT_EQ(run({"run", "--input", "examples/first-launch.json", "--seconds", "30", "--prefs", prefs(), "--quiet",
                 "--state", state.string()}),
            kDone)
      << err.str();
  std::ifstream in(state);
  const Json j = Json::parse(in);
  // The scene, the mode and the consent together show that the taps went all the way through the
  // menus; a lost one would leave the run in an earlier scene or with other values.
  EXPECT_EQ(j["scene"]["index"], 5);
  EXPECT_EQ(j["state"]["gameMode"], "Career");
  EXPECT_EQ(j["state"]["controls"], "Steering");
  EXPECT_EQ(j["prefs"]["ints"]["userConsent"], 1);
  EXPECT_EQ(j["prefs"]["strings"]["InfoShown"], "Shown");
  // What the game wrote without an explicit save reached the file.
  std::ifstream saved(prefs());
  // The dump shows the prefs in memory; this reads the file itself, which has to agree once the
  // command has returned.
  const Json file = Json::parse(saved);
  EXPECT_EQ(file["ints"]["TermsShown"], 1);
  EXPECT_EQ(file["ints"]["CompletedLevels"], 0);
}

TEST_F(Cli, TheSameInputGivesTheSameLog) {
  std::string logs[2];
  for (auto& log : logs) {
    // Both the prefs and their backup go, so that the second run is a first launch too and cannot
    // recover anything from the run before.
    fs::remove(dir / "prefs.json");
    fs::remove(dir / "prefs.json.bak");
    // The command runs twice in one process, so the constants changed by the first run would
    // otherwise be the second one's start.
    GameConstants::resetToInitialValues();
    ASSERT_EQ(run({"run", "--input", "examples/first-launch.json", "--seconds", "20", "--prefs", prefs(), "--set",
                   "AdsManager.showLogs=true"}),
              kDone);
    // Taken after each run, since `run` empties the stream when it is next called.
    log = out.str();
  }
  // Two empty logs would be equal as well, so the first one must have some length before the
  // comparison counts.
  EXPECT_GT(logs[0].size(), 1000u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace dc::cli
