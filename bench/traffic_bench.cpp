// One frame of the career city with its moving traffic and a level running:
// level 3 started, its first truck standing at its start while every traffic
// car goes round its block and stops at its lights. Counters: the median and
// the worst frame in microseconds, the heap allocations of a steady frame
// (alloc_counter.h), which should be none, and the number of moving cars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "platform/traffic/waypoint_mover.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace {

constexpr double kFrame = 0.02;     // one physics step a frame
constexpr double kWarmup = 10;      // s: the level's start, the cars up to speed
constexpr int kTimedFrames = 6000;  // two minutes: every light switches at least once

void BM_CityTrafficFrame(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::GameConstants::gameMode = std::string(dc::ids::mode::Career);
  dc::GameConstants::controls = std::string(dc::ids::controls::Arrow);
  dc::GameConstants::loadedLevel = 2;
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  dc::Engine engine(c);
  if (auto err = engine.loadSceneNow(dc::ids::build::CareerMode)) {
    state.SkipWithError(err->what());
    return;
  }
  const int warmup = static_cast<int>(kWarmup / kFrame);
  for (int i = 0; i < warmup; ++i) engine.step(kFrame);

  std::vector<double> micros;
  micros.reserve(kTimedFrames);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.step(kFrame);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const long long allocs = dc::bench::allocationCount() - before;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["cars"] = static_cast<double>(dc::WaypointMover::all().size());
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_CityTrafficFrame)->Iterations(kTimedFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
