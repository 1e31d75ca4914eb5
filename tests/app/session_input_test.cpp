// A window session's input, recorded and replayed: what the window's
// devices and the keys on the touch controls send goes through
// SessionInput as play's frame sends it, and `dustcart run --input` of the
// recording reproduces the session's log and state byte for byte. Also the
// recorded events' own file format, read back as written.
#include "app/session_input.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli.h"
#include "app/hud_keys.h"
#include "platform/core/file_io.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"

namespace dc::cli {
namespace {

namespace fs = std::filesystem;

constexpr double kFps = 60;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The environment variable that makes this program the play side of a test.
constexpr const char* kPlaySide = "DUSTCART_TEST_PLAY_SIDE";

struct Session : ::testing::Test {
  fs::path dir;
  // This process is the play side of the test: `dir` is the test's own.
  const bool playSide = std::getenv(kPlaySide) != nullptr;

  void SetUp() override {
    GameConstants::resetToInitialValues();
    if (playSide) {
      dir = std::getenv(kPlaySide);
      return;
    }
    dir = fs::temp_directory_path() / ("dc_session_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!playSide) fs::remove_all(dir);
    GameConstants::resetToInitialValues();
  }

  // What the window sends on a step, before the step runs (as its events
  // are polled before the frame's steps).
  using Live = std::function<void(int step, SessionInput&, HudKeys&, Engine&)>;

  // Plays `seconds` of the proving ground as play's frame does, the window's
  // input coming from `live`, and records it to dir/rec.json, the log to
  // dir/play-out.txt and the state to dir/play-state.json. In a process of
  // its own, as play is (this program again, running this test alone), so
  // that no static another test left behind is in its state. False in that
  // process, which then has nothing more to do.
  bool play(const std::string& timeline, const std::vector<std::string>& sets, double seconds, const Live& live,
            bool desktop) {
    if (playSide) {
      std::string log;
      playHere(timeline, sets, seconds, live, desktop, log, dir / "play-state.json", dir / "rec.json");
      std::ofstream(dir / "play-out.txt") << log;
      return false;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string cmd = std::string(kPlaySide) + "=" + dir.string() + " " +
                            fs::read_symlink("/proc/self/exe").string() + " --gtest_filter=" + test->test_suite_name() +
                            "." + test->name() + " >" + (dir / "play-side.txt").string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(dir / "play-side.txt");
    return true;
  }

  void playHere(const std::string& timeline, const std::vector<std::string>& sets, double seconds, const Live& live,
                bool desktop, std::string& log, const fs::path& state, const fs::path& record) {
    RunOptions o;
    o.scene = "ProvingGround";
    o.width = 320;
    o.height = 180;
    o.prefs = dir / "play-prefs.json";
    o.state = state;
    o.desktopKeys = desktop;
    std::ostringstream out, err;
    {
      const PlatformScope platform(desktop);
      LogPrinter printer(out, false);
      std::unique_ptr<Engine> engine = makeEngine(o, err);
      ASSERT_TRUE(engine);
      for (const std::string& s : sets) {
        const SetOverride set = parseSet(s);
        engine->addFieldOverride(*set.cls, *set.field, set.value);
      }
      SessionInput session(parseTimeline(timeline, "t.json"), true);
      HudKeys keys;
      live(-1, session, keys, *engine);  // the window's start
      session.start(*engine);
      ASSERT_EQ(openScene(*engine, o.scene, err), 0) << err.str();
      const double dt = 1 / kFps;
      for (int step = 0; step < static_cast<int>(seconds * kFps + 0.5); ++step) {
        live(step, session, keys, *engine);
        session.beforeStep(*engine, desktop ? nullptr : &keys, static_cast<float>(dt));
        engine->step(dt);
      }
      ASSERT_EQ(writeWholeFile(record, session.recording()), "");
      ASSERT_EQ(finishRun(*engine, o, err), kDone) << err.str();
    }
    log = out.str();
  }

  // `dustcart run` of the recording, in a process of its own as a user runs it.
  std::string replay(const std::vector<std::string>& sets, double seconds, bool desktop, const fs::path& record,
                     const fs::path& state) {
    std::string cmd = std::string(DUSTCART_BINARY) + " run --scene ProvingGround --screen 320x180 --seconds " +
                      std::to_string(seconds) + " --input " + record.string() + " --state " + state.string() +
                      " --prefs " + (dir / "run-prefs.json").string() + (desktop ? " --desktop-keys" : "");
    for (const std::string& s : sets) cmd += " --set " + s;
    cmd += " >" + (dir / "run-out.txt").string() + " 2>" + (dir / "run-err.txt").string();
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(dir / "run-err.txt");
    return slurp(dir / "run-out.txt");
  }

  // The play's state as the replay's program would dump it: this test
  // program registers classes of its own, whose statics `dustcart` lacks.
  static std::string asDustcartDumps(const fs::path& playState, const fs::path& runState) {
    nlohmann::json play = nlohmann::json::parse(slurp(playState));
    const nlohmann::json run = nlohmann::json::parse(slurp(runState));
    for (auto it = play["statics"].begin(); it != play["statics"].end();)
      it = run["statics"].contains(it.key()) ? std::next(it) : play["statics"].erase(it);
    return play.dump(2) + "\n";
  }

  static double positionZ(const fs::path& state, const std::string& path) {
    const nlohmann::json dump = nlohmann::json::parse(slurp(state));
    for (const auto& o : dump["objects"])
      if (o["path"] == path) return o["position"][2].get<double>();
    ADD_FAILURE() << "no " << path;
    return 0;
  }
};

// On the device: a window twice the --screen size (so the HUD lies where the
// window's size puts it), the mouse mirroring the touches, a timeline's hold
// on the left arrow, Up held on the gas pedal through the keys on the HUD,
// then the mouse pressed on the brake. The replay knows none of this but the
// file.
TEST_F(Session, ARecordedDeviceSessionReplaysByteForByte) {
  const std::string timeline = R"([{"at": 1, "hold": "Vehicles/DrumTruck/Hud/Canvas/LeftArrow", "for": 1}])";
  const Live live = [](int step, SessionInput& s, HudKeys& keys, Engine& engine) {
    switch (step) {
      case -1:
        s.setMouseMirrorsTouches(true);
        s.setScreenSize(640, 360);
        break;
      case 30:
        s.queueKeyDown("up", true);
        s.setAxis("Vertical", 1);
        keys.setHeld(DriveKey::Gas, true);
        break;
      case 150:
        s.queueKeyUp("up");
        s.setAxis("Vertical", 0);
        keys.setHeld(DriveKey::Gas, false);
        break;
      case 160:
      case 170: {
        const auto corners = engine.activeScene()
                                 ->findPath("Vehicles/DrumTruck/Hud/Canvas/Brake")
                                 ->getComponent<RectTransform>()
                                 ->worldCorners();
        // The mouse alone: the UI follows only the touches here, so the
        // brake stays off, in the replay too.
        const Vec2 brake = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
        s.queueMouse(0, step == 160, brake);
        break;
      }
      default:
        break;
    }
  };
  if (!play(timeline, {}, 4, live, false)) return;
  const fs::path playState = dir / "play-state.json", runState = dir / "run-state.json", record = dir / "rec.json";
  EXPECT_EQ(replay({}, 4, false, record, runState), slurp(dir / "play-out.txt"));
  EXPECT_EQ(slurp(runState), asDustcartDumps(playState, runState));
  EXPECT_GT(positionZ(runState, "Vehicles/DrumTruck"), 1) << "the keys on the HUD drove the truck";
  EXPECT_NE(slurp(record).find("\"hold\":\"Vehicles/DrumTruck/Hud/Canvas/LeftArrow\""), std::string::npos)
      << "the timeline's events are in the recording";
}

// On the desktop the keys drive through the axes, not the HUD; run replays
// it with --desktop-keys.
TEST_F(Session, ARecordedDesktopSessionReplaysWithDesktopKeys) {
  const std::vector<std::string> sets = {"GameConstants.vehicle=5"};
  const Live live = [](int step, SessionInput& s, HudKeys&, Engine&) {
    if (step == 10) s.setAxis("Vertical", 1);
    if (step == 20) s.queueMouse(0, true, Vec2(100, 100));
    if (step == 25) s.queueMouse(0, false, Vec2(110, 100));
  };
  if (!play("[]", sets, 3, live, true)) return;
  const fs::path playState = dir / "play-state.json", runState = dir / "run-state.json", record = dir / "rec.json";
  EXPECT_EQ(replay(sets, 3, true, record, runState), slurp(dir / "play-out.txt"));
  EXPECT_EQ(slurp(runState), asDustcartDumps(playState, runState));
  EXPECT_GT(positionZ(runState, "Vehicles/DriveTruck"), 2) << "the axis drove the truck";
}

// Every kind of event comes back from the file as it was written, floats to
// the last bit, in the order written.
TEST_F(Session, ARecordingReadsBackAsWritten) {
  const auto events = parseTimeline(R"([
    {"at": 0, "window": {"width": 640, "height": 360, "mouseMirrorsTouches": true}},
    {"at": 0, "device": {"mouseMirrorsTouches": true}},
    {"at": 0, "screen": {"width": 800, "height": 450}},
    {"at": 0.1, "call": "LevelSelecScript.hookLevelSelected", "arg": 3, "object": "Canvas/LevelPanel"},
    {"at": 0.1, "call": "Rigidbody.setMass", "arg": 2.5},
    {"at": 0.1, "call": "SplashManage.OnClickNo"},
    {"at": 0.2, "tap": "Canvas/A"},
    {"at": 0.2, "hold": "Canvas/B", "for": 1.5},
    {"at": 0.3, "key": "Escape"},
    {"at": 0.3, "key": "a", "for": 0.25},
    {"at": 0.3, "key": "up", "state": "down"},
    {"at": 0.4, "key": "up", "state": "up"},
    {"at": 0.5, "touch": {"id": 1048576, "phase": "moved", "x": 45.54009246826172, "y": 0.1}},
    {"at": 0.5, "mouse": {"x": 3, "y": 4}},
    {"at": 0.5, "mouse": {"x": 3, "y": 4, "button": 1, "down": true}},
    {"at": 0.6, "axis": {"Horizontal": -1, "Vertical": 0.3}},
    {"at": 0.6, "tilt": [0.1, -0.2, -0.97]}
  ])",
                                    "t.json");
  const std::string text = timelineText(events);
  const auto back = parseTimeline(text, "back.json");
  ASSERT_EQ(back.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    const TimelineEvent &a = events[i], &b = back[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.at, b.at);
    EXPECT_EQ(a.cls + a.method + a.object + a.key + a.argPath, b.cls + b.method + b.object + b.key + b.argPath);
    EXPECT_EQ(a.arg, b.arg);
    EXPECT_EQ(a.holdFor, b.holdFor);
    EXPECT_EQ(a.touchId, b.touchId);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.mouseButton, b.mouseButton);
    EXPECT_EQ(a.mouseDown, b.mouseDown);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.tilt, b.tilt);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.mirrorsTouches, b.mirrorsTouches);
  }
  EXPECT_EQ(timelineText(back), text);
}

}  // namespace
}  // namespace dc::cli
