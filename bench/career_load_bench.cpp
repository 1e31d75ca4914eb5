// The career city from its file to the first frame: read and built by the
// loader, then woken and stepped once (its static colliders enter the physics
// world in that frame); and an idle frame of the city once it is up.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace {

dc::EngineConfig config() {
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  return c;
}

void BM_CareerCityToFirstFrame(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::Engine engine(config());
  for (auto _ : state) {
    if (auto err = engine.loadSceneNow(dc::ids::scene::CareerMode)) {
      state.SkipWithError(err->what());
      break;
    }
    engine.step(1.0 / 60);
  }
  dc::Log::setCapture(true);
}
BENCHMARK(BM_CareerCityToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CareerCityIdleFrame(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::Engine engine(config());
  if (auto err = engine.loadSceneNow(dc::ids::scene::CareerMode)) {
    state.SkipWithError(err->what());
    return;
  }
  engine.step(1.0 / 60);
  for (auto _ : state) engine.step(1.0 / 60);
  dc::Log::setCapture(true);
}
BENCHMARK(BM_CareerCityIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
