// The career city with a level running, headless, and its 20 traffic cars:
// the first truck of the level driven by the test driver (src/autoplay)
// through its own input component, from its start along the road around the
// town, one frame an iteration; level 3 at one physics step a frame, and
// level 1 at the command line's 60 frames a second. Counters: the median and
// the worst frame in microseconds, the heap allocations of a steady frame
// (alloc_counter.h), which should be none, and the multiple of real time. A
// truck's route chosen on the navigation mesh, one an iteration. And level 3 played
// whole by the autoplay (autoplay/career_player.h), headless, from its start
// to the level-complete panel: the truck driven to each of its four drums
// by road, each emptied by the lift's buttons pressed with a finger;
// simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "autoplay/career_player.h"
#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/truck_driver.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/traffic/waypoint_mover.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace {

constexpr double kFrame = 0.02;         // one physics step a frame
constexpr double kRunFrame = 1.0 / 60;  // the command line's frame
constexpr double kWarmup = 10;          // s: the level's start, its first dialogue, the truck up to speed
constexpr int kTimedFrames = 6000;      // two minutes of driving
constexpr int kLevel = 3;               // four drums around the town with the first truck

dc::EngineConfig config() {
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  return c;
}

// The career scene with level `kLevel` chosen as the level selection leaves
// it, in arrow controls (the driver steers through the arrows' hook).
bool openLevel(dc::Engine& engine, benchmark::State& state, int level = kLevel) {
  dc::GameConstants::resetToInitialValues();
  dc::GameConstants::gameMode = std::string(dc::ids::mode::Career);
  dc::GameConstants::controls = std::string(dc::ids::controls::Arrow);
  dc::GameConstants::loadedLevel = level - 1;
  if (auto err = engine.loadSceneNow(dc::ids::build::CareerMode)) {
    state.SkipWithError(err->what());
    return false;
  }
  return true;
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

// Frames of `frame` seconds of `level` with its truck driven twice through
// `stops`, a loop of left turns: each leg goes on the way the last one ended.
void driveLevelFrames(benchmark::State& state, int level, double frame, const std::vector<dc::Vec3>& lap) {
  dc::Log::setCapture(false);
  dc::Engine engine(config());
  if (!openLevel(engine, state, level)) return;
  std::vector<dc::Vec3> stops = lap;
  stops.insert(stops.end(), lap.begin(), lap.end());
  dc::driver::DriveLoop loop(engine, frame);
  loop.frame();
  dc::GameObject* truck = engine.activeScene()->findPath("Vehicles/DrumTruck");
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
  state.counters["x_realtime"] = benchmark::Counter(frames * frame, benchmark::Counter::kIsRate);
  state.counters["driven_m"] = drive.distanceDriven();
  state.counters["cars"] = static_cast<double>(dc::WaypointMover::all().size());
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}

// Through the middle of the town from level 3's start.
void BM_CareerLevelFrame(benchmark::State& state) {
  driveLevelFrames(state, kLevel, kFrame,
                   {dc::Vec3(200, 0, 50), dc::Vec3(50, 0, 100), dc::Vec3(0, 0, -50), dc::Vec3(150, 0, -200),
                    dc::Vec3(200, 0, -150)});
}
BENCHMARK(BM_CareerLevelFrame)->Iterations(kTimedFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Round the blocks south-west of level 1's start, short of its first drum
// (which would take the truck over).
void BM_CareerLevel1Frame(benchmark::State& state) {
  driveLevelFrames(state, 1, kRunFrame,
                   {dc::Vec3(50, 0, -100), dc::Vec3(0, 0, -150), dc::Vec3(150, 0, -200), dc::Vec3(200, 0, -150)});
}
BENCHMARK(BM_CareerLevel1Frame)->Iterations(kTimedFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- one truck route, chosen on the navigation mesh

// Routes from level 3's truck, facing the way it stands, to the lap's stops,
// each arriving on the stop's far lane (a way that may go round a block),
// one an iteration. The mesh is baked before the timing. Counter: the share
// of routes found (1).
void BM_CareerRoute(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::Engine engine(config());
  if (!openLevel(engine, state)) return;
  dc::driver::DriveLoop loop(engine, kFrame);
  loop.frame();
  const dc::GameObject* truck = engine.activeScene()->findPath("Vehicles/DrumTruck");
  const dc::driver::RoadGraph roads = dc::driver::RoadGraph::read();
  const dc::Vec3 from = truck->position();
  const dc::Vec2 facing = dc::driver::ground(truck->forward());
  const std::vector<dc::Vec3> stops{dc::Vec3(200, 0, 50), dc::Vec3(50, 0, 100), dc::Vec3(0, 0, -50),
                                    dc::Vec3(150, 0, -200), dc::Vec3(200, 0, -150)};
  std::vector<dc::Vec2> along;
  for (const dc::Vec3& to : stops) along.push_back(-roads.laneHeading(to));  // the far lane
  roads.route(from, facing, stops.front(), along.front());                   // the bake
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % stops.size();
    const auto route = roads.route(from, facing, stops[k], along[k]);
    found += route ? 1 : 0;
    benchmark::DoNotOptimize(route);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_CareerRoute)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- level 3 played whole, by the autoplay

// The career scene's load with it: the autoplay opens the level itself.
void BM_CareerLevel3Played(benchmark::State& state) {
  dc::Log::setCapture(false);
  double simulated = 0, wall = 0, driven = 0;
  for (auto _ : state) {
    dc::Engine engine(config());
    dc::autoplay::CareerPlayer player(engine, kFrame);
    const auto t0 = std::chrono::steady_clock::now();
    const dc::autoplay::LevelResult r = player.play(kLevel);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r.outcome != dc::autoplay::Outcome::Completed) {
      state.SkipWithError(dc::autoplay::describe(r).c_str());
      break;
    }
    simulated += r.seconds;
    driven += r.distance;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulated / n;
  state.counters["driven_m"] = driven / n;
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_CareerLevel3Played)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
