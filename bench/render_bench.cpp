// The scene renderer on the game's own scenes, into a hidden 1280x720
// surface (under Xvfb, Mesa's software renderer):
//  - frames a second of drawing the world, the frame finished each time
//    (what the software renderer can show);
//  - the renderer's CPU cost per frame (draw() returning, the GPU's work
//    queued) beside the game's own frame (one engine step);
//  - draw calls and instances per frame, and the heap allocations of a
//    steady frame's drawing (alloc_counter.h): the renderer makes none; the
//    few left are Mesa's own, in the shadow pass's switch of framebuffers.
// With DUSTCART_RENDER_DUMP=DIR each benchmark writes its last frame there
// as a PNG, to look at.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "platform/render/gl_surface.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "window_bench.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = dc::bench::kWindowWidth, kHeight = dc::bench::kWindowHeight;

struct Setup {
  int scene;
  const char* name;
  double warmup;  // s of game before timing: the scene's start and its first moves
};

void dump(const dc::GlSurface& surface, const char* name) {
  const char* dir = std::getenv("DUSTCART_RENDER_DUMP");
  if (dir == nullptr) return;
  const auto rgba = surface.readPixels();
  const std::string file = (std::filesystem::path(dir) / (std::string(name) + ".png")).string();
  stbi_write_png(file.c_str(), surface.width(), surface.height(), 4, rgba.data(), surface.width() * 4);
}

void BM_RenderFrame(benchmark::State& state, Setup setup) {
  auto surface = dc::bench::hiddenSurface(state);
  if (!surface) return;
  const auto game = dc::bench::startGame(state, setup.scene, setup.warmup, kFrame);
  if (!game) return;
  dc::Engine& engine = *game;
  std::string error;
  dc::SceneRenderer renderer;
  if (!renderer.init(engine.assets(), dc::bench::windowEngineConfig().assetsDir, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.draw(engine, kWidth, kHeight);  // the buffers grow to the scene's size once
  glFinish();

  using Clock = std::chrono::steady_clock;
  double drawSeconds = 0, stepSeconds = 0;
  long long drawAllocations = 0;
  for (auto _ : state) {
    const long long before = dc::bench::allocationCount();
    const auto t0 = Clock::now();
    renderer.draw(engine, kWidth, kHeight);
    const auto t1 = Clock::now();
    drawAllocations += dc::bench::allocationCount() - before;
    glFinish();
    state.PauseTiming();
    const auto t2 = Clock::now();
    engine.step(kFrame);
    stepSeconds += std::chrono::duration<double>(Clock::now() - t2).count();
    drawSeconds += std::chrono::duration<double>(t1 - t0).count();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_cpu_us"] = drawSeconds / frames * 1e6;
  state.counters["game_step_us"] = stepSeconds / frames * 1e6;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["instances"] = renderer.stats().instances;
  state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / frames;
  dump(*surface, setup.name);
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}

BENCHMARK_CAPTURE(BM_RenderFrame, MainMenu, Setup{dc::ids::build::MainMenu, "main_menu", 1})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, ProvingGround, Setup{dc::ids::build::ProvingGround, "proving_ground", 2})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, CareerCity, Setup{dc::ids::build::CareerMode, "career_city", 3})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
