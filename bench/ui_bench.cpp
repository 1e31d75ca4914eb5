// The CPU side of drawing the UI: painting a steady frame of a scene's
// canvases and immediate-mode list into a batch (layout, text, colours),
// beside the frame the game itself steps. Headless: no GL is needed. Heap
// allocations are counted by the replaced global operator new
// (alloc_counter.h).
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/ui_batch.h"
#include "platform/desktop/ui_painter.h"
#include "platform/runtime.h"
#include "state/game_constants.h"

namespace {

// The scene has run for `warmup` seconds; each iteration paints one frame of
// it at 1280 x 720.
void paintFrames(benchmark::State& state, const char* scene, double warmup) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  dc::Engine engine(c);
  dc::FontAtlas atlas;
  std::string error;
  if (!atlas.load(dc::FontAtlas::kDefaultFont, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (auto err = engine.loadSceneNow(scene)) {
    state.SkipWithError(err->what());
    return;
  }
  for (int i = 0; i < static_cast<int>(warmup * 60); ++i) engine.step(1.0 / 60);
  dc::UiPainter painter;
  dc::UiBatch batch;
  painter.paint(engine, 1280, 720, atlas, batch);  // the glyphs rasterised once
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) painter.paint(engine, 1280, 720, atlas, batch);
  state.counters["allocs_per_frame"] =
      static_cast<double>(dc::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["quads"] = static_cast<double>(batch.quadCount());
  state.counters["draw_calls"] = static_cast<double>(batch.commands().size());
  dc::Log::setCapture(true);
}

void BM_PaintConsentPanel(benchmark::State& state) { paintFrames(state, "Splash", 0.1); }
BENCHMARK(BM_PaintConsentPanel)->Unit(benchmark::kMicrosecond);

void BM_PaintMainMenu(benchmark::State& state) { paintFrames(state, "MainMenu", 2.0); }
BENCHMARK(BM_PaintMainMenu)->Unit(benchmark::kMicrosecond);

void BM_PaintLevelSelection(benchmark::State& state) { paintFrames(state, "LevelSelection", 8.0); }
BENCHMARK(BM_PaintLevelSelection)->Unit(benchmark::kMicrosecond);

void BM_PaintProvingGroundHud(benchmark::State& state) { paintFrames(state, "ProvingGround", 2.0); }
BENCHMARK(BM_PaintProvingGroundHud)->Unit(benchmark::kMicrosecond);

void BM_PaintCareerHud(benchmark::State& state) { paintFrames(state, "CareerMode", 2.0); }
BENCHMARK(BM_PaintCareerHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
