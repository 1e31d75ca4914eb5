// A whole frame of `dustcart play` at 1280x720, unpaced, into a hidden
// surface (under Xvfb, Mesa's software renderer): the engine's step, the
// world, the UI over it, the frame finished. Counters: frames a second, the
// CPU time of each part per frame, the CPU time of all the process's threads
// (the driver's rasterisers too: on two idle cores a frame takes at least
// half of it), and the world's draw calls; the career
// city also as `play --quality low` draws it, without the sun's shadows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl_surface.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_painter.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "window_bench.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = dc::bench::kWindowWidth, kHeight = dc::bench::kWindowHeight;

struct Setup {
  int scene;
  double warmup;  // s of game before timing
  bool shadows = true;
};

void BM_PlayFrame(benchmark::State& state, Setup setup) {
  auto surface = dc::bench::hiddenSurface(state);
  if (!surface) return;
  const auto game = dc::bench::startGame(state, setup.scene, setup.warmup, kFrame);
  if (!game) return;
  dc::Engine& engine = *game;
  dc::SceneRenderer world;
  dc::UiRenderer ui;
  if (!dc::bench::initRenderers(state, engine, world, ui)) return;
  world.lighting().shadows = setup.shadows;

  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const auto processSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double step = 0, worldCpu = 0, uiCpu = 0;
  const double processStart = processSeconds();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.step(kFrame);
    const auto t1 = Clock::now();
    surface->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.draw(engine, kWidth, kHeight);
    const auto t2 = Clock::now();
    ui.draw(engine, kWidth, kHeight);
    const auto t3 = Clock::now();
    surface->swap();  // a hidden surface finishes the frame
    step += seconds(t0, t1);
    worldCpu += seconds(t1, t2);
    uiCpu += seconds(t2, t3);
  }
  const double processCpu = processSeconds() - processStart;
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["all_threads_cpu_ms"] = processCpu / frames * 1e3;
  state.counters["game_step_us"] = step / frames * 1e6;
  state.counters["world_cpu_us"] = worldCpu / frames * 1e6;
  state.counters["ui_cpu_us"] = uiCpu / frames * 1e6;
  state.counters["draw_calls"] = world.stats().drawCalls;
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}

BENCHMARK_CAPTURE(BM_PlayFrame, MainMenu, Setup{dc::ids::build::MainMenu, 1})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrame, ProvingGround, Setup{dc::ids::build::ProvingGround, 2})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrame, CareerCity, Setup{dc::ids::build::CareerMode, 3})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrame, CareerCityLowQuality, Setup{dc::ids::build::CareerMode, 3, false})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
