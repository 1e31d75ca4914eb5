// The career city with a level running, headless: the first truck of level
// 3 driven by the test driver (tests/support/driver) through its own input
// component, from its start along the road around the town, one frame an
// iteration. Counters: the median and the worst frame
// in microseconds, the heap allocations of a steady frame (alloc_counter.h),
// which should be none, and the multiple of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "support/driver/drive_loop.h"
#include "support/driver/road_graph.h"
#include "support/driver/truck_driver.h"

namespace {

constexpr double kFrame = 0.02;       // one physics step a frame
constexpr double kWarmup = 10;        // s: the level's start, its first dialogue, the truck up to speed
constexpr int kTimedFrames = 6000;    // two minutes of driving
constexpr int kLevel = 3;             // four drums around the town with the first truck

dc::EngineConfig config() {
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  return c;
}

// The route through the stops in order.
dc::driver::Route tour(const dc::driver::RoadGraph& roads, dc::Vec3 from, const std::vector<dc::Vec3>& stops) {
  dc::driver::Route all;
  for (const dc::Vec3& to : stops) {
    if (auto leg = roads.route(from, to)) {
      all.waypoints.insert(all.waypoints.end(), leg->waypoints.begin(), leg->waypoints.end());
      all.length += leg->length;
    }
    from = to;
  }
  return all;
}

void BM_CareerLevelFrame(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  dc::GameConstants::gameMode = std::string(dc::ids::mode::Career);
  dc::GameConstants::controls = std::string(dc::ids::controls::Arrow);
  dc::GameConstants::loadedLevel = kLevel - 1;
  dc::Engine engine(config());
  if (auto err = engine.loadSceneNow(dc::ids::build::CareerMode)) {
    state.SkipWithError(err->what());
    return;
  }
  dc::driver::DriveLoop loop(engine, kFrame);
  loop.frame();
  dc::GameObject* truck = engine.activeScene()->findPath("Vehicles/DrumTruck");
  // A loop of left turns through the middle of the town, twice: each leg goes
  // on the way the last one ended.
  std::vector<dc::Vec3> stops;
  for (int lap = 0; lap < 2; ++lap)
    for (dc::Vec3 p : {dc::Vec3(200, 0, 50), dc::Vec3(50, 0, 100), dc::Vec3(0, 0, -50), dc::Vec3(150, 0, -200),
                       dc::Vec3(200, 0, -150)})
      stops.push_back(p);
  const dc::driver::RoadGraph roads = dc::driver::RoadGraph::read();
  dc::driver::TruckDriver drive(*truck);
  loop.add(drive);
  drive.follow(tour(roads, truck->position(), stops));
  loop.run(kWarmup);

  std::vector<double> micros;
  micros.reserve(kTimedFrames);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    loop.frame();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const long long allocs = dc::bench::allocationCount() - before;
  std::sort(micros.begin(), micros.end());
  const double frames = static_cast<double>(state.iterations());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["x_realtime"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
  state.counters["driven_m"] = drive.distanceDriven();
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_CareerLevelFrame)->Iterations(kTimedFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
