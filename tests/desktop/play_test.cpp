// `dustcart play` in a window: the first launch played into it with
// screenshots of what the player must see, and the one line it gives where
// there is no display. Runs the built program; the window tests skip where
// no display can be had (scripts/test starts Xvfb when it is installed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/ui/ui.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_SIMD  // its SIMD paths need optimised builds
#include <stb/stb_image.h>

namespace dc {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

struct Result {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The screenshot as RGBA, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  static Picture load(const fs::path& file) {
    Picture p;
    int channels = 0;
    if (stbi_uc* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4)) {
      p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
      stbi_image_free(data);
    }
    return p;
  }
  std::array<int, 3> at(int x, int y) const {
    const auto* q = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {q[0], q[1], q[2]};
  }
};

// A rectangle of the picture in screen pixels (y up, as the UI has it).
struct Box {
  int x0, y0, x1, y1;
};

std::array<double, 3> mean(const Picture& p, Box b) {
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const auto c = p.at(x, p.height - 1 - y);
      for (int i = 0; i < 3; ++i) sum[i] += c[i];
      ++n;
    }
  for (double& s : sum) s /= std::max(1, n);
  return sum;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The share of a box's pixels far from its mean colour: text on a panel
// has some, a plain quad none.
double inkShare(const Picture& p, Box b) {
  const auto m = mean(p, b);
  int far = 0, n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n) {
      const auto c = p.at(x, p.height - 1 - y);
      far += distance({double(c[0]), double(c[1]), double(c[2])}, m) > 90;
    }
  return n ? static_cast<double>(far) / n : 0;
}

// Where a UI object stands on a kWidth x kHeight screen, from its scene.
Box rectOf(const char* scene, const char* path) {
  EngineConfig cfg;
  cfg.assetsDir = DUSTCART_ASSETS_DIR;
  cfg.screenWidth = kWidth;
  cfg.screenHeight = kHeight;
  Engine engine(cfg);
  EXPECT_FALSE(engine.loadSceneNow(scene).has_value());
  GameObject* g = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!g && o.path() == path) g = &o;
  });
  if (!g || !g->getComponent<RectTransform>()) {
    ADD_FAILURE() << "no " << path << " in " << scene;
    return {0, 0, 1, 1};
  }
  const auto c = g->getComponent<RectTransform>()->worldCorners();
  const auto clampX = [](float v) { return std::clamp(static_cast<int>(v), 0, kWidth); };
  const auto clampY = [](float v) { return std::clamp(static_cast<int>(v), 0, kHeight); };
  return {clampX(std::min(c[0].x, c[2].x)), clampY(std::min(c[0].y, c[2].y)), clampX(std::max(c[0].x, c[2].x)),
          clampY(std::max(c[0].y, c[2].y))};
}

// The ring of pixels just outside a box.
Box grow(Box b, int by) {
  return {std::max(0, b.x0 - by), std::max(0, b.y0 - by), std::min(kWidth, b.x1 + by), std::min(kHeight, b.y1 + by)};
}

double ringDistance(const Picture& p, Box inner) {
  const Box outer = grow(inner, 12);
  // The ring's mean: the outer box's sum less the inner box's.
  const auto area = [](Box b) { return static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0); };
  const auto mo = mean(p, outer), mi = mean(p, inner);
  const double ao = area(outer), ai = area(inner);
  std::array<double, 3> ring{};
  for (int i = 0; i < 3; ++i) ring[i] = (mo[i] * ao - mi[i] * ai) / std::max(1.0, ao - ai);
  return distance(mi, ring);
}

struct Play : ::testing::Test {
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("dc_play_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
  }

  // `dustcart <command> <args>` with a fresh prefs file of the command's own.
  Result run(const std::string& env, const std::string& args, const std::string& command = "play") const {
    const std::string cmd = env + " " + DUSTCART_BINARY + " " + command + " " + args + " --prefs " +
                            (dir / (command + "-prefs.json")).string() + " >" + (dir / "out.txt").string() + " 2>" +
                            (dir / "err.txt").string();
    Result r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    return r;
  }
};

// The one line says why: what SDL reported, or that the session offers it
// no display to try.
TEST_F(Play, WithoutADisplayItExitsFourWithOneLine) {
  // SDL_VIDEODRIVER wins over the drivers play picks; no server has this display.
  Result r = run("env -u WAYLAND_DISPLAY DISPLAY=:64999 SDL_VIDEODRIVER=x11", "--seconds 1");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "dustcart: no display (SDL: x11 not available); use 'dustcart run' for headless runs\n");
  EXPECT_EQ(r.out, "");

  if (!fs::exists("/dev/dri")) {  // else SDL would be asked for the console's display
    r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 1");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err,
              "dustcart: no display (SDL not tried: DISPLAY and WAYLAND_DISPLAY unset, no /dev/dri); "
              "use 'dustcart run' for headless runs\n");
  }
  EXPECT_FALSE(fs::exists(dir / "play-prefs.json")) << "nothing ran";
}

// The headless program hands play to the window program beside it; alone,
// it says which program it lacks.
TEST_F(Play, WithoutTheWindowProgramItExitsFourNamingIt) {
  const fs::path alone = dir / "dustcart";
  fs::copy_file(DUSTCART_BINARY, alone);
  const std::string cmd =
      alone.string() + " play --seconds 1 --prefs " + (dir / "p.json").string() + " 2>" + (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 4);
  EXPECT_EQ(slurp(dir / "err.txt")
                .rfind("dustcart: cannot start the window program " + (dir / "dustcart-play").string() +
                           ": No such file or directory\n",
                       0),
            0u)
      << slurp(dir / "err.txt");
  EXPECT_FALSE(fs::exists(dir / "p.json"));
}

// Where play would write is checked before the window opens: a FIFO or a
// folder named by --screenshot, --state or --record is a bad argument (2),
// even where there is no display (which would be 4).
TEST_F(Play, OutputPathsThatAreNoFilesAreRefusedBeforeTheWindow) {
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.png");
  struct Case {
    std::string args, err;
  } cases[] = {
      {"--screenshot " + (dir / "fifo.png").string() + " --screenshot-at 0.5",
       "dustcart: --screenshot " + (dir / "fifo.png").string() + ": a FIFO, not a regular file\n"},
      {"--screenshot " + (dir / "folder.png").string() + " --screenshot-at 0.5",
       "dustcart: --screenshot " + (dir / "folder.png").string() + ": a directory, not a regular file\n"},
      {"--state " + (dir / "fifo.png").string(),
       "dustcart: --state " + (dir / "fifo.png").string() + ": a FIFO, not a regular file\n"},
      {"--record " + (dir / "folder.png").string(),
       "dustcart: --record " + (dir / "folder.png").string() + ": a directory, not a regular file\n"},
  };
  for (const auto& c : cases) {
    const Result r = run("env -u DISPLAY -u WAYLAND_DISPLAY", "--seconds 1 " + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(fs::status(dir / "fifo.png").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_empty(dir / "folder.png"));
}

// A screenshot through a link lands in the file it names, and the link stays
// a link; so does one through a link to a file not there yet.
TEST_F(Play, ScreenshotsAreWrittenThroughLinks) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  fs::create_directories(dir / "shots");
  std::ofstream(dir / "shots" / "old.png") << "old";
  fs::create_symlink("shots/old.png", dir / "to-old.png");
  fs::create_symlink("shots/new.png", dir / "to-new.png");
  const Result r = run("", "--scene ProvingGround --seconds 0.5 --screen 320x180 --quiet --screenshot " +
                               (dir / "to-old.png").string() + " --screenshot-at 0.1 --screenshot " +
                               (dir / "to-new.png").string() + " --screenshot-at 0.2");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* link : {"to-old.png", "to-new.png"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
  EXPECT_EQ(Picture::load(dir / "shots" / "old.png").width, 320);
  EXPECT_EQ(Picture::load(dir / "shots" / "new.png").width, 320);
}

// The links the game opens reach the desktop's opener in the window, and
// only there: a stand-in xdg-open first on PATH writes down what it is given.
TEST_F(Play, LinksGoToTheDesktopsOpenerOnlyInTheWindow) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  const fs::path bin = dir / "bin", opened = dir / "opened.txt";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> " << opened.string() << "\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::ofstream(dir / "links.json") << R"([{"at": 0.3, "tap": "Canvas/ConsentPanel/Privacy"},
    {"at": 0.5, "tap": "Canvas/ConsentPanel/Yes"}, {"at": 6.5, "tap": "Canvas/InfoPanel/Close"},
    {"at": 7.0, "tap": "Canvas/RateUsButton"}])";
  const std::string env = "PATH=" + bin.string() + ":\"$PATH\"";
  const std::string args = "--input " + (dir / "links.json").string() + " --seconds 7.5 --quiet";

  const Result headless = run(env, args, "run");
  ASSERT_EQ(headless.status, 0) << headless.err;
  EXPECT_FALSE(fs::exists(opened)) << "headless only logs";

  const Result r = run(env, args + " --screen 320x180");
  ASSERT_EQ(r.status, 0) << r.err;
  // The opener runs on its own; give it a moment to finish writing.
  const std::string both = "https://dustcart.example/privacy\nstore://details?id=com.dustcart.game\n";
  for (int i = 0; i < 50 && slurp(opened).size() < both.size(); ++i) ::usleep(100'000);
  EXPECT_EQ(slurp(opened), both);
}

TEST_F(Play, TheFirstLaunchShowsItsScreensInTheWindow) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  const fs::path consent = dir / "consent.png", menu = dir / "menu.png", ad = dir / "ad.png",
                 levels = dir / "levels.png";
  const std::string timeline = std::string(DUSTCART_ASSETS_DIR) + "/../examples/first-launch.json";
  const Result r =
      run("", "--input " + timeline + " --seconds 15 --screen 640x360 --state " + (dir / "play-state.json").string() +
                  " --screenshot " + consent.string() + " --screenshot-at 0.3" + " --screenshot " + menu.string() +
                  " --screenshot-at 6.9" + " --screenshot " + ad.string() + " --screenshot-at 12" + " --screenshot " +
                  levels.string() + " --screenshot-at 14.9");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string state = slurp(dir / "play-state.json");
  EXPECT_NE(state.find("\"name\": \"LevelSelection\""), std::string::npos);
  // Drawing only reads the game: the log and the state are a headless run's.
  const Result headless = run(
      "", "--input " + timeline + " --seconds 15 --screen 640x360 --state " + (dir / "run-state.json").string(), "run");
  ASSERT_EQ(headless.status, 0) << headless.err;
  EXPECT_EQ(r.out, headless.out);
  EXPECT_EQ(state, slurp(dir / "run-state.json"));

  const Picture c = Picture::load(consent);
  ASSERT_EQ(c.width, kWidth);
  ASSERT_EQ(c.height, kHeight);
  const double ink = inkShare(c, rectOf("Splash", "Canvas/ConsentPanel/Message"));
  EXPECT_GT(ink, 0.01) << "the consent panel's text is drawn";
  EXPECT_LT(ink, 0.6);

  const Picture m = Picture::load(menu);
  EXPECT_GT(ringDistance(m, rectOf("MainMenu", "Canvas/PlayButton")), 30) << "the play button stands out";
  // The menu's banner: a light strip 32 high along the top, marked.
  const Box banner{40, kHeight - 28, kWidth - 4, kHeight - 4};
  EXPECT_LT(distance(mean(m, banner), {240, 240, 230}), 60) << "the banner's strip";
  EXPECT_GT(inkShare(m, banner), 0.01) << "its marking";

  // Career shows an interstitial: a dark panel over the whole window, its
  // card and countdown drawn on it.
  const Picture a = Picture::load(ad);
  EXPECT_LT(distance(mean(a, {0, 0, 120, 120}), {20, 23, 33}), 15) << "the ad's panel";
  EXPECT_GT(inkShare(a, {kWidth / 2, kHeight - 60, kWidth, kHeight}), 0.01) << "its countdown and close mark";

  const Picture l = Picture::load(levels);
  EXPECT_GT(ringDistance(l, rectOf("LevelSelection", "Canvas/LevelPanel/Level1")), 30) << "level 1's button";
}

TEST_F(Play, AVehicleOnTheProvingGroundFillsTheMiddleOfTheFrame) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  const fs::path shot = dir / "ground.png";
  const Result r = run("", "--scene ProvingGround --seconds 2 --screen 640x360 --quiet --screenshot " + shot.string() +
                               " --screenshot-at 1.5");
  ASSERT_EQ(r.status, 0) << r.err;
  const Picture p = Picture::load(shot);
  ASSERT_EQ(p.width, kWidth);
  // The middle of the frame is the vehicle, not what lies around it: it
  // differs from the left and right edges of the frame at its height.
  const Box middle{kWidth / 2 - 40, kHeight / 2 - 30, kWidth / 2 + 40, kHeight / 2 + 30};
  const Box left{0, middle.y0, 40, middle.y1}, right{kWidth - 40, middle.y0, kWidth, middle.y1};
  EXPECT_GT(distance(mean(p, middle), mean(p, left)), 30);
  EXPECT_GT(distance(mean(p, middle), mean(p, right)), 30);
}

// The running platform is a device unless --desktop-keys: then the game's
// keyboard branches read the axes (the drive-script truck's "Vertical").
TEST_F(Play, DesktopKeysLetTheKeyboardBranchesDrive) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  std::ofstream(dir / "throttle.json") << R"([{"at": 0.5, "axis": {"Vertical": 1}}])";
  const auto forward = [&](const std::string& extra) {
    const fs::path state = dir / "state.json";
    const Result r =
        run("", "--scene ProvingGround --set GameConstants.vehicle=5 --input " + (dir / "throttle.json").string() +
                    " --seconds 3 --screen 320x180 --quiet --state " + state.string() + extra);
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(slurp(state));
    for (const auto& o : dump["objects"])
      if (o["path"] == "Vehicles/DriveTruck") return o["position"][2].get<double>();
    ADD_FAILURE() << "no Vehicles/DriveTruck";
    return 0.0;
  };
  EXPECT_NEAR(forward(""), 0, 0.05) << "on a device the axis is not the truck's";
  EXPECT_GT(forward(" --desktop-keys"), 2) << "on the desktop it drives";
}

// A display of its own for the tests that press keys and buttons (Xvfb), so
// that no other test's window under the shared display takes them, and
// xdotool to press them. Not there when either program is missing.
class OwnDisplay {
 public:
  OwnDisplay() {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Xvfb picks a free display and writes its number on fd 3 once it
      // takes clients.
      if (fds[1] != 3) ::dup2(fds[1], 3);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && ::poll(&p, 1, 10'000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~OwnDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

  bool up() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

constexpr const char* kNoOwnDisplay =
    "no display of its own for the key presses (install xvfb and xdotool: scripts/install-deps)";

// The exit status of `pid`, waited for up to `seconds`; killed after that.
int exitStatus(pid_t pid, int seconds) {
  int raw = 0;
  for (int i = 0; i < seconds * 10; ++i) {
    if (::waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ::usleep(100'000);
  }
  ADD_FAILURE() << "still running after " << seconds << " s";
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &raw, 0);
  return -1;
}

// `play --record` on a display of its own while xdotool works the window
// (`actions`: xdotool commands after the window is found, %1 the window),
// then `run --input` of the recording with the same options. Without
// --seconds in `options`, the session ends after the actions as closing the
// window ends it (SDL's quit event, which SIGTERM raises too), and the
// replay runs as long as play says it ran.
struct Replayed {
  Result play, run;
  std::string playState, runState;
};

Replayed recordAndReplay(const Play& t, const OwnDisplay& display, const std::string& options,
                         const std::string& actions) {
  const fs::path record = t.dir / "session.json", playState = t.dir / "play-state.json",
                 runState = t.dir / "run-state.json";
  const bool timed = options.find("--seconds") != std::string::npos;
  Replayed r;
  const pid_t player = ::fork();
  if (player == 0) {
    const std::string cmd = "exec env DISPLAY=" + display.name() + " " + DUSTCART_BINARY + " play " + options +
                            " --record " + record.string() + " --state " + playState.string() + " --prefs " +
                            (t.dir / "play-prefs.json").string() + " >" + (t.dir / "play-out.txt").string() + " 2>" +
                            (t.dir / "play-err.txt").string();
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string xdotool =
      "DISPLAY=" + display.name() + " timeout 60 xdotool search --sync --onlyvisible --name Dustcart " + actions;
  EXPECT_EQ(std::system(xdotool.c_str()), 0) << xdotool;
  if (!timed) ::kill(player, SIGTERM);
  r.play.status = exitStatus(player, 300);
  r.play.out = slurp(t.dir / "play-out.txt");
  r.play.err = slurp(t.dir / "play-err.txt");
  r.playState = slurp(playState);
  std::string seconds;
  if (!timed) {
    const auto at = r.play.err.find("--seconds ");
    if (at == std::string::npos) {
      ADD_FAILURE() << "play does not say how long it ran: " << r.play.err;
      return r;
    }
    seconds = " " + r.play.err.substr(at, r.play.err.find(' ', at + 10) - at);
  }
  r.run = t.run("", options + seconds + " --input " + record.string() + " --state " + runState.string(), "run");
  r.runState = slurp(runState);
  return r;
}

double positionZ(const std::string& state, const std::string& path) {
  const nlohmann::json dump = nlohmann::json::parse(state);
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return o["position"][2].get<double>();
  ADD_FAILURE() << "no " << path;
  return 0;
}

// Keys pressed in the window (Up held on the gas pedal through the keys on
// the HUD, Left a while on the left arrow) are recorded, also when the
// session ends by closing the window, and replayed headless: the same log
// and state, byte for byte, and the truck went forward.
TEST_F(Play, KeysPressedInTheWindowReplayHeadless) {
  const OwnDisplay display;
  if (!display.up()) GTEST_SKIP() << kNoOwnDisplay;
  const Replayed r = recordAndReplay(*this, display, "--scene ProvingGround --screen 320x180",
                                     "mousemove --window %1 160 90 sleep 0.3 keydown Up sleep 1.5 keydown Left "
                                     "sleep 0.5 keyup Left keyup Up sleep 0.5");
  ASSERT_EQ(r.play.status, 0) << r.play.err;
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(r.run.out, r.play.out);
  EXPECT_EQ(r.runState, r.playState);
  EXPECT_GT(positionZ(r.runState, "Vehicles/DrumTruck"), 1) << "the keys reached the game";
}

// The mouse held on the gas pedal is a finger on it: recorded, it replays.
TEST_F(Play, ATouchInTheWindowReplaysHeadless) {
  const OwnDisplay display;
  if (!display.up()) GTEST_SKIP() << kNoOwnDisplay;
  const Box gas = rectOf("ProvingGround", "Vehicles/DrumTruck/Hud/Canvas/Accelerator");
  const std::string at = std::to_string((gas.x0 + gas.x1) / 2) + " " + std::to_string(kHeight - (gas.y0 + gas.y1) / 2);
  const Replayed r = recordAndReplay(*this, display, "--scene ProvingGround --seconds 5 --screen 640x360",
                                     "mousemove --window %1 " + at + " sleep 0.3 mousedown 1 sleep 1.5 mouseup 1");
  ASSERT_EQ(r.play.status, 0) << r.play.err;
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(r.run.out, r.play.out);
  EXPECT_EQ(r.runState, r.playState);
  EXPECT_GT(positionZ(r.runState, "Vehicles/DrumTruck"), 1) << "the finger reached the pedal";
}

// With --desktop-keys the keys drive through the axes; run --desktop-keys
// replays it.
TEST_F(Play, ADesktopKeysSessionReplaysWithDesktopKeys) {
  const OwnDisplay display;
  if (!display.up()) GTEST_SKIP() << kNoOwnDisplay;
  const Replayed r = recordAndReplay(
      *this, display, "--scene ProvingGround --set GameConstants.vehicle=5 --desktop-keys --seconds 4 --screen 320x180",
      "mousemove --window %1 160 90 sleep 0.3 keydown Up sleep 1.5 keyup Up");
  ASSERT_EQ(r.play.status, 0) << r.play.err;
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(r.run.out, r.play.out);
  EXPECT_EQ(r.runState, r.playState);
  EXPECT_GT(positionZ(r.runState, "Vehicles/DriveTruck"), 1) << "the keys reached the game";
}

// A catalogue naming a mesh file that is not there: one line naming the
// file, exit 3, no window left behind.
TEST_F(Play, AMissingMeshFileIsAnErrorNamingIt) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (set DISPLAY, or install xvfb: scripts/test starts it)";
  const fs::path assets = dir / "assets";
  fs::copy(DUSTCART_ASSETS_DIR, assets, fs::copy_options::recursive);
  nlohmann::json catalogue = nlohmann::json::parse(slurp(assets / "assets.json"));
  catalogue["meshes"]["ghost"] = {{"file", "meshes/ghost.obj"}};
  std::ofstream(assets / "assets.json") << catalogue.dump(2);

  const Result r = run("DUSTCART_ASSETS_DIR=" + assets.string(), "--seconds 1 --quiet");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("ghost.obj"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace dc
