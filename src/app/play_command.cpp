#include "app/play_command.h"

#include <SDL.h>
#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <thread>

#include "app/autoplay_command.h"
#include "app/hud_keys.h"
#include "app/session_input.h"
#include "app/step_clock.h"
#include "autoplay/play_stopped.h"
#include "platform/core/file_io.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/gl_surface.h"
#include "platform/desktop/live_input.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_painter.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/services/application.h"

// The PNG writer (libstb-dev) is header-only; static, so the map's copy and
// this one do not meet.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace dc::cli {

namespace {

// A screenshot is due in the frame that starts at its time; frame times are
// sums of the frame time, a little off the exact multiples.
constexpr double kTimeSlack = 1e-6;
constexpr const char* kTitle = "Dustcart";

// Gamepads are optional: without the subsystem the keyboard and mouse drive.
struct GamepadScope {
  GamepadScope() : up(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
  ~GamepadScope() {
    if (up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  GamepadScope(const GamepadScope&) = delete;
  GamepadScope& operator=(const GamepadScope&) = delete;
  bool up;
};

// Holds each frame to its slot of real time. A frame that ran long is not
// made up by rushing the next ones: the pace starts again from it.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double dt)
      : dt_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt))), next_(Clock::now()) {}
  void wait() {
    next_ += dt_;
    const auto now = Clock::now();
    if (next_ > now)
      std::this_thread::sleep_until(next_);
    else if (now - next_ > 4 * dt_)
      next_ = now;
  }

 private:
  Clock::duration dt_;
  Clock::time_point next_;
};

// The video drivers that show a window to someone, for the displays this
// session has: never SDL's offscreen or dummy ones, which it would fall back
// to. Empty when there is no display.
std::string displayDrivers() {
  std::string drivers;
  const auto add = [&drivers](const char* d) { drivers += drivers.empty() ? d : std::string(",") + d; };
  const auto set = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  if (set("DISPLAY")) add("x11");
  if (set("WAYLAND_DISPLAY")) add("wayland");
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) add("KMSDRM");
  return drivers;
}

// Sound through a sound server, or ALSA where the machine has sound cards
// (ALSA alone on a machine without one prints its failures to stderr).
void chooseAudioDrivers() {
  std::error_code ec;
  SDL_SetHint(SDL_HINT_AUDIODRIVER,
              std::filesystem::exists("/dev/snd", ec) ? "pipewire,pulseaudio,alsa" : "pipewire,pulseaudio");
}

// The window's size in its own coordinates and in pixels, to the engine (on
// the next step, as any input) and the input mapping.
void followSize(const GlSurface& surface, SessionInput& session, LiveInput& live) {
  int w = 0, h = 0;
  SDL_GetWindowSize(surface.window(), &w, &h);
  if (w <= 0 || h <= 0 || surface.width() <= 0 || surface.height() <= 0) return;  // minimised
  session.setScreenSize(surface.width(), surface.height());
  live.setSizes(w, h, surface.width(), surface.height());
}

// The frame-rate readout F3 shows and hides: frames drawn a second and the
// fixed steps each ran, over the last half second.
class FrameRate {
 public:
  using Clock = std::chrono::steady_clock;
  void toggle() { shown_ = !shown_; }
  // One drawn frame that ran `steps` fixed steps. The text changes at most
  // twice a second.
  void frame(int steps, Clock::time_point now) {
    ++frames_;
    steps_ += steps;
    const double span = std::chrono::duration<double>(now - since_).count();
    if (span < kPeriod) return;
    text_ = fmt::format("{:.1f} fps, {:.2f} steps a frame", frames_ / span, static_cast<double>(steps_) / frames_);
    frames_ = steps_ = 0;
    since_ = now;
  }
  std::string_view text() const { return shown_ ? std::string_view(text_) : std::string_view(); }

 private:
  static constexpr double kPeriod = 0.5;
  bool shown_ = false;
  int frames_ = 0, steps_ = 0;
  Clock::time_point since_ = Clock::now();
  std::string text_ = "...";
};

// The drive keys as the keyboard holds them: the arrows or WASD, Space the
// hand brake, C the camera, G the tanker's gear lever.
void readDriveKeys(const LiveInput& live, HudKeys& keys) {
  keys.setHeld(DriveKey::Gas, live.isHeld(SDLK_UP) || live.isHeld(SDLK_w));
  keys.setHeld(DriveKey::Brake, live.isHeld(SDLK_DOWN) || live.isHeld(SDLK_s));
  keys.setHeld(DriveKey::Left, live.isHeld(SDLK_LEFT) || live.isHeld(SDLK_a));
  keys.setHeld(DriveKey::Right, live.isHeld(SDLK_RIGHT) || live.isHeld(SDLK_d));
  keys.setHeld(DriveKey::Handbrake, live.isHeld(SDLK_SPACE));
  keys.setHeld(DriveKey::Camera, live.isHeld(SDLK_c));
  keys.setHeld(DriveKey::Gear, live.isHeld(SDLK_g));
}

// The frame's events. False once the window is closed.
bool pollEvents(const GlSurface& surface, SessionInput& session, LiveInput& live, FrameRate& rate) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) {
      rate.toggle();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) followSize(surface, session, live);
    live.handle(e);
  }
  live.flush();
  return true;
}

// The window on a display of this session; null, with one line on `err`,
// when there is none: what SDL reported, or that the session shows no
// display for SDL to try.
std::unique_ptr<GlSurface> openWindow(const PlayOptions& o, std::ostream& err) {
  SurfaceOptions so;
  so.width = o.run.width;
  so.height = o.run.height;
  so.fullscreen = o.fullscreen;
  so.title = kTitle;
  std::string error = "no display (SDL not tried: DISPLAY and WAYLAND_DISPLAY unset, no /dev/dri)";
  std::unique_ptr<GlSurface> surface;
  if (const std::string drivers = displayDrivers(); !drivers.empty()) {
    // The environment's SDL_VIDEODRIVER, when set, still wins over this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    surface = GlSurface::create(so, error);
  }
  if (!surface) err << "dustcart: " << error << "; use 'dustcart run' for headless runs\n";
  return surface;
}

// The world through its cameras, then the UI over it.
void drawFrame(const GlSurface& surface, const Engine& engine, SceneRenderer& world, UiRenderer& ui) {
  const int w = surface.width(), h = surface.height();
  surface.bind();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world.draw(engine, w, h);
  ui.draw(engine, w, h);
}

// The frame drawn so far; false, with a line on `err`, when it cannot be written.
bool writeScreenshot(const GlSurface& surface, const Screenshot& shot, std::ostream& err) {
  const std::string why = writePng(shot.file, surface.width(), surface.height(), surface.readPixels());
  if (why.empty()) return true;
  err << "dustcart: --screenshot " << shot.file.string() << ": " << why << "\n";
  return false;
}

// The autoplay shown in the window. Every fixed step is drawn and paced, so
// the play runs at real time; the first touch of a control (a mouse button,
// a finger, a key but F3) hands over, and the touch goes on to the game.
class ShownAutoplay final : public AutoplayWindow {
 public:
  static constexpr std::chrono::seconds kHandOverShown{3};  // the hand-over's line stays up so long

  ShownAutoplay(GlSurface& surface, double dt, std::ostream& err) : surface_(surface), dt_(dt), pacer_(dt), err_(err) {}

  std::string begin(Engine& engine) override {
    engine_ = &engine;
    std::string error;
    if (!world_.init(engine.assets(), assetsDir(), error)) return error;
    if (!ui_.init(FontAtlas::kDefaultFont, error) || !ui_.loadPictures(engine.assets(), assetsDir(), error))
      return error;
    live_ = std::make_unique<LiveInput>(session_, false);
    followSize(surface_, session_, *live_);
    session_.start(engine);
    if (!audio_.loadSounds(engine.assets(), assetsDir(), error)) return error;
    chooseAudioDrivers();
    if (!audio_.open(error)) err_ << "dustcart: no sound (" << error << ")\n";
    return {};
  }

  void frame() override {
    bool touched = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) closed_ = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        followSize(surface_, session_, *live_);
      touched = touched || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
                e.type == SDL_CONTROLLERBUTTONDOWN ||
                (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym != SDLK_F3);
      live_->handle(e);
    }
    live_->flush();
    session_.beforeStep(*engine_, nullptr, static_cast<float>(dt_));
    if (closed_) throw autoplay::PlayStopped(autoplay::Outcome::Stuck, "the window was closed", -1);
    if (touched) throw autoplay::PlayStopped(autoplay::Outcome::HandedOver, "the player took the controls", -1);
    show("Autoplay: touch any control to take over");
  }

  bool closed() const override { return closed_; }

  void playOn() override {
    HudKeys keys;
    FrameRate rate;
    StepClock clock(dt_);
    const auto handedOver = FrameRate::Clock::now();
    auto last = handedOver;
    double elapsed = 0;
    while (!engine_->quitRequested() && pollEvents(surface_, session_, *live_, rate)) {
      readDriveKeys(*live_, keys);
      int ran = 0;
      for (int i = clock.stepsFor(elapsed); i > 0; --i, ++ran) {
        session_.beforeStep(*engine_, &keys, static_cast<float>(dt_));
        engine_->step(dt_);
      }
      const auto now = FrameRate::Clock::now();
      rate.frame(ran, now);
      show(now - handedOver < kHandOverShown ? std::string_view("You have the controls") : rate.text());
      elapsed = std::chrono::duration<double>(now - last).count();
      last = now;
    }
  }

 private:
  void show(std::string_view overlay) {
    ui_.painter().setOverlay(overlay);
    drawFrame(surface_, *engine_, world_, ui_);
    surface_.swap();
    audio_.update(*engine_);
    audio_.play();
    pacer_.wait();
  }

  GlSurface& surface_;
  double dt_;
  FramePacer pacer_;
  std::ostream& err_;
  Engine* engine_ = nullptr;
  SceneRenderer world_;
  UiRenderer ui_;
  SessionInput session_{{}, false};  // the window's input, on its way to the game
  std::unique_ptr<LiveInput> live_;
  AudioOutput audio_;
  bool closed_ = false;
};

}  // namespace

int runAutoplayWindow(const AutoplayOptions& o, std::ostream& out, std::ostream& err) {
  PlayOptions shown;
  shown.run.fps = o.fps;
  std::unique_ptr<GlSurface> surface = openWindow(shown, err);
  if (!surface) return kNoDisplay;
  PlatformScope platform(false);
  GamepadScope gamepads;
  ShownAutoplay window(*surface, 1.0 / o.fps, err);
  return runAutoplay(o, out, err, &window);
}

std::string writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return "no picture to write";
  std::vector<unsigned char> bytes;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4)) return "cannot encode the PNG";
  return writeWholeFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int runPlay(const PlayOptions& o, PlayInput input, std::ostream& out, std::ostream& err) {
  const RunOptions& r = o.run;
  const std::vector<SetOverride>& sets = input.sets;

  std::unique_ptr<GlSurface> surface = openWindow(o, err);
  if (!surface) return kNoDisplay;
  std::string error;

  const PlatformScope platform(r.desktopKeys);
  // Links the game opens go to the desktop's browser (after their log line,
  // as headless): SDL hands them to the desktop's opener, never a shell.
  const Application::LinkOpenerScope links([&err](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) err << "dustcart: cannot open link " << url << ": " << SDL_GetError() << "\n";
  });
  LogPrinter printer(out, r.quiet);
  std::unique_ptr<Engine> engine = makeEngine(r, err);
  if (!engine) return kSceneFailed;
  for (const SetOverride& s : sets) engine->addFieldOverride(*s.cls, *s.field, s.value);

  SceneRenderer world;
  if (!world.init(engine->assets(), assetsDir(), error)) {
    err << "dustcart: " << error << "\n";
    return kSceneFailed;
  }
  world.lighting().shadows = o.quality == PlayOptions::Quality::High;
  UiRenderer ui;
  if (!ui.init(FontAtlas::kDefaultFont, error) || !ui.loadPictures(engine->assets(), assetsDir(), error)) {
    err << "dustcart: " << error << "\n";
    return kSceneFailed;
  }

  // The window's input reaches the game through the session, step by step
  // after the timeline's, as `run` replays what it records.
  SessionInput session(std::move(input.timeline), !o.record.empty());
  GamepadScope gamepads;
  LiveInput live(session, r.desktopKeys);
  followSize(*surface, session, live);
  session.start(*engine);
  if (const int status = openScene(*engine, r.scene, err)) return status;

  AudioOutput audio;
  if (!audio.loadSounds(engine->assets(), assetsDir(), error)) {
    err << "dustcart: " << error << "\n";
    return kSceneFailed;
  }
  chooseAudioDrivers();
  if (!audio.open(error)) err << "dustcart: no sound (" << error << ")\n";

  // Each drawn frame runs the fixed steps wall time asks for (StepClock),
  // each exactly as `run` runs it: the input applied, then one step. A frame
  // with a screenshot due ends its steps at the one that shows it.
  const double dt = 1.0 / r.fps;
  const std::uint64_t steps =
      o.timed ? static_cast<std::uint64_t>(r.seconds * r.fps + 0.5) : std::numeric_limits<std::uint64_t>::max();
  std::size_t nextShot = 0;
  bool shotFailed = false;
  FramePacer pacer(dt);
  StepClock clock(dt);
  FrameRate rate;
  // On a device the keyboard presses the touch controls; on the desktop the
  // game reads the keys itself.
  HudKeys hudKeys;
  HudKeys* const keysOnHud = r.desktopKeys ? nullptr : &hudKeys;
  auto lastFrame = FrameRate::Clock::now();
  double elapsed = 0;
  std::uint64_t done = 0;
  while (done < steps && !engine->quitRequested()) {
    if (!pollEvents(*surface, session, live, rate)) break;
    if (keysOnHud) readDriveKeys(live, hudKeys);
    const int due = clock.stepsFor(elapsed);
    double frameTime = engine->realtime();
    int ran = 0;
    while (ran < due && done < steps && !engine->quitRequested()) {
      frameTime = engine->realtime();
      session.beforeStep(*engine, keysOnHud, static_cast<float>(dt));
      engine->step(dt);
      ++done;
      ++ran;
      if (nextShot < o.screenshots.size() && o.screenshots[nextShot].at <= frameTime + kTimeSlack) break;
    }

    ui.painter().setOverlay(rate.text());
    drawFrame(*surface, *engine, world, ui);
    for (; nextShot < o.screenshots.size() && o.screenshots[nextShot].at <= frameTime + kTimeSlack; ++nextShot)
      if (!writeScreenshot(*surface, o.screenshots[nextShot], err)) shotFailed = true;
    surface->swap();
    audio.update(*engine);
    audio.play();
    pacer.wait();
    const auto now = FrameRate::Clock::now();
    elapsed = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    rate.frame(ran, now);
  }
  for (; nextShot < o.screenshots.size(); ++nextShot)
    err << fmt::format("dustcart: --screenshot {}: the game ended before {} s; not written\n",
                       o.screenshots[nextShot].file.string(), o.screenshots[nextShot].at);

  // The session ends here however it ended: the window closed, the time
  // ran out, or the game quit.
  bool recordFailed = false;
  if (!o.record.empty()) {
    if (const std::string why = writeWholeFile(o.record, session.recording()); !why.empty()) {
      err << "dustcart: --record " << o.record.string() << ": " << why << "\n";
      recordFailed = true;
    } else {
      // The session's length, for a replay of a session that ended early.
      err << fmt::format(
          "dustcart: recorded {} steps to {}: replay with 'dustcart run --seconds {:.6f} --input {}'"
          " and the same options\n",
          done, o.record.string(), static_cast<double>(done) / r.fps, o.record.string());
    }
  }

  int status = finishRun(*engine, r, err);
  if ((shotFailed || recordFailed) && status == kDone) status = kBadInput;
  out.flush();
  return status;
}

}  // namespace dc::cli
