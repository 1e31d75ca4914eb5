// Heap allocations in steady-state frames of the front-end scenes, and the
// load time of every scene file. Allocations are counted by the replaced
// global operator new (alloc_counter.h).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_constants.h"

namespace {

dc::EngineConfig config() {
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  return c;
}

// Steady state: the scene has run for `warmup` seconds (its timed start-up
// work is over); then each iteration is one frame.
void steadyFrames(benchmark::State& state, const char* scene, double warmup) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::Engine engine(config());
  if (auto err = engine.loadSceneNow(scene)) {
    state.SkipWithError(err->what());
    return;
  }
  for (int i = 0; i < static_cast<int>(warmup * 60); ++i) engine.step(1.0 / 60);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) engine.step(1.0 / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(dc::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  dc::Log::setCapture(true);
}

void BM_MainMenuFrame(benchmark::State& state) { steadyFrames(state, "MainMenu", 2.0); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectionFrame(benchmark::State& state) { steadyFrames(state, "LevelSelection", 8.0); }
BENCHMARK(BM_LevelSelectionFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneFileLoad(benchmark::State& state) {
  dc::Engine engine(config());
  const auto& list = engine.loader().buildList();
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= list.size()) {
    state.SkipWithError("no such build entry");
    return;
  }
  state.SetLabel(list[index].name);
  for (auto _ : state) {
    auto scene = engine.loader().loadScene(list[index]);
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_SceneFileLoad)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
