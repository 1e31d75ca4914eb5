// The career city with a level running, headless, and its 20 traffic cars:
// the first truck of the level driven by the test driver (tests/support/driver)
// through its own input component, from its start along the road around the
// town, one frame an iteration; level 3 at one physics step a frame, and
// level 1 at the command line's 60 frames a second. Counters: the median and
// the worst frame in microseconds, the heap allocations of a steady frame
// (alloc_counter.h), which should be none, and the multiple of real time. And level 3 played
// whole, headless, from its start to the level-complete panel: the truck
// driven to each of its four drums by road, each emptied by the lift's
// buttons pressed with a finger; simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/bodies/rigidbody.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "platform/traffic/waypoint_mover.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "support/driver/drive_loop.h"
#include "support/driver/road_graph.h"
#include "support/driver/truck_driver.h"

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

// ---- level 3 played whole

constexpr const char* kPickUp = "Vehicles/DrumTruck/JobHud/LiftControls/PickUpButton";
constexpr const char* kDrop = "Vehicles/DrumTruck/JobHud/LiftControls/DropButton";
constexpr const char* kComplete = "CareerManager/Canvas/LevelCompletePanel";
constexpr float kPastTheBin = 12;  // the route runs on past the bin (m)

class LevelPlay {
 public:
  LevelPlay(dc::Engine& engine, dc::driver::DriveLoop& loop) : engine_(engine), loop_(loop) {}

  bool shown(const char* path) const {
    const dc::GameObject* g = engine_.activeScene()->findPath(path);
    return g && g->activeInHierarchy();
  }
  bool until(const std::function<bool()>& done, double limit) { return loop_.runUntil(done, limit) >= 0; }
  // A finger tap at the centre of a shown button.
  void tap(const char* path) {
    const dc::GameObject* g = engine_.activeScene()->findPath(path);
    const dc::Vec2 at = g->getComponent<dc::RectTransform>()->rect().center();
    engine_.input().queueTouch(0, dc::TouchPhase::Began, at);
    loop_.frame();
    engine_.input().queueTouch(0, dc::TouchPhase::Ended, at);
    loop_.frame();
  }

 private:
  dc::Engine& engine_;
  dc::driver::DriveLoop& loop_;
};

dc::Vec2 headingOf(const dc::GameObject& g) { return glm::normalize(dc::driver::ground(g.forward())); }

// Plays level 3 to its level-complete panel: false where it stalls.
bool playLevel3(dc::Engine& engine, dc::driver::DriveLoop& loop) {
  LevelPlay play(engine, loop);
  dc::Scene& scene = *engine.activeScene();
  dc::GameObject* truck = scene.findPath("Vehicles/DrumTruck");
  const dc::driver::RoadGraph roads = dc::driver::RoadGraph::read();
  dc::driver::TruckDriver drive(*truck);
  loop.add(drive);
  for (int k = 0; k < 4; ++k) {
    const dc::GameObject* spot = scene.findPath("Levels/Level3/SpawnPoints/" + std::to_string(k));
    const dc::Vec2 along = headingOf(*spot);
    auto route = roads.route(truck->position(), headingOf(*truck), spot->position(), along);
    if (!route) return false;
    route->waypoints.push_back(route->waypoints.back() + dc::Vec3(along.x, 0, along.y) * kPastTheBin);
    drive.follow(*route);
    if (!play.until([&] { return play.shown(kPickUp); }, 600)) return false;
    drive.hold();
    play.tap(kPickUp);
    if (!play.until([&] { return play.shown(kDrop); }, 10)) return false;
    play.tap(kDrop);
    if (!play.until([&] { return !truck->getComponent<dc::Rigidbody>()->isKinematic(); }, 5)) return false;
  }
  return play.until([&] { return play.shown(kComplete); }, 20);
}

void BM_CareerLevel3Played(benchmark::State& state) {
  dc::Log::setCapture(false);
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    dc::Engine engine(config());
    if (!openLevel(engine, state)) break;
    dc::driver::DriveLoop loop(engine, kFrame);
    loop.frame();
    const auto t0 = std::chrono::steady_clock::now();
    if (!playLevel3(engine, loop)) {
      state.SkipWithError("the level stalled");
      break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += loop.time();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_CareerLevel3Played)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
