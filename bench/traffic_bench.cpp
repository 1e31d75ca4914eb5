// Traffic, headless.
//  - One frame of the career city with its moving traffic and a level
//    running: level 3 started, its first truck standing at its start while
//    every traffic car goes round its block and stops at its lights.
//    Counters: the median and the worst frame in microseconds, the heap
//    allocations of a steady frame (alloc_counter.h), which should be none,
//    and the number of moving cars.
//  - One fixed step of a grid of blocks, twenty cars of the moving-car prefab
//    going round each block on its own loop, right beside the loops of the
//    blocks next to it, at speeds that make the faster ones close up behind
//    the slower: 20 and 400 cars, with the step per car ("per_car_us"). Beside
//    it the floor of the same cars in a bare Bullet world (bare_bullet.h):
//    kinematic boxes moved along the same loops, two rays each a step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bare_bullet.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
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

// ---- a grid of blocks

namespace fs = std::filesystem;

constexpr float kPitch = 100;  // m from a street's middle to the next one's
constexpr float kLane = 3;     // m a loop keeps from the middle of its streets
constexpr float kSide = kPitch - 2 * kLane;
constexpr int kPerSide = 10;      // waypoints on each side of a loop
constexpr int kCarsPerLoop = 20;  // on every second waypoint
constexpr int kColumns = 5;       // blocks in a row of the grid
constexpr float kLookAhead = 25;  // the moving car's watch for what is ahead (its prefab's default)
constexpr float kCarLength = 4.5f;

// Block b's loop, clockwise seen from above (+z north) from its south-west
// corner: the point `s` metres along it, and which way it goes there.
struct LoopPoint {
  dc::Vec3 at;
  float yaw;  // radians from +z towards +x
};
LoopPoint loopPoint(int block, float s) {
  const float x0 = kPitch * static_cast<float>(block % kColumns) + kLane;
  const float z0 = kPitch * static_cast<float>(block / kColumns) + kLane;
  const dc::Vec3 corners[4] = {{x0, 0, z0}, {x0, 0, z0 + kSide}, {x0 + kSide, 0, z0 + kSide}, {x0 + kSide, 0, z0}};
  s = std::fmod(s, 4 * kSide);
  const int side = std::min(static_cast<int>(s / kSide), 3);
  const dc::Vec3 a = corners[side], b = corners[(side + 1) % 4];
  const dc::Vec3 d = b - a;
  return {a + d * ((s - kSide * static_cast<float>(side)) / kSide), std::atan2(d.x, d.z)};
}
float carSpeed(int car) { return 8 + 0.5f * static_cast<float>(car % 5); }
float carStart(int car) { return 2 * kSide / kPerSide * static_cast<float>(car); }  // its start waypoint's place

dc::Json array(dc::Vec3 p) { return dc::Json::array({p.x, p.y, p.z}); }

std::string gridScene(int blocks) {
  const int rows = (blocks + kColumns - 1) / kColumns;
  const float width = kPitch * static_cast<float>(std::min(blocks, kColumns)) + 50;
  const float depth = kPitch * static_cast<float>(rows) + 50;
  dc::Json routes = dc::Json::array(), cars = dc::Json::array();
  for (int b = 0; b < blocks; ++b) {
    const std::string loop = "Loop" + std::to_string(b);
    dc::Json points = dc::Json::array();
    for (int k = 0; k < 4 * kPerSide; ++k)
      points.push_back({{"name", std::to_string(k)}, {"position", array(loopPoint(b, kSide / kPerSide * k).at)}});
    routes.push_back({{"name", loop}, {"children", points}});
    for (int c = 0; c < kCarsPerLoop; ++c) {
      const dc::Json fields = {{"route", "Routes/" + loop}, {"startWaypoint", 2 * c}, {"speed", carSpeed(c)}};
      cars.push_back({{"prefab", "MovingTrafficCar"},
                      {"name", loop + "Car" + std::to_string(c)},
                      {"overrides", dc::Json::array({{{"component", "WaypointMover"}, {"fields", fields}}})}});
    }
  }
  const dc::Json ground = {
      {"name", "Ground"},
      {"tag", "road"},
      {"position", dc::Json::array({width / 2 - 25, -0.5, depth / 2 - 25})},
      {"components", dc::Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {width, 1, depth}}}}}})}};
  const dc::Json scene = {
      {"objects",
       dc::Json::array({ground, {{"name", "Routes"}, {"children", routes}}, {{"name", "Cars"}, {"children", cars}}})}};
  return scene.dump(1);
}

void BM_TrafficCarsStep(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::GameConstants::resetToInitialValues();
  const int count = static_cast<int>(state.range(0));
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  dc::Engine engine(c);
  const fs::path file = fs::temp_directory_path() / ("dustcart-traffic-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << gridScene(count / kCarsPerLoop);
  try {
    engine.runScene(engine.loader().loadSceneFile(file, "TrafficGrid", 0));
  } catch (const dc::SceneError& e) {
    state.SkipWithError(e.what());
  }
  fs::remove(file);
  if (state.error_occurred()) return;
  const double step = engine.fixedDeltaTime();
  for (double t = 0; t < kWarmup; t += step) engine.step(step);
  if (static_cast<int>(dc::WaypointMover::all().size()) != count) {
    state.SkipWithError("not as many cars as asked");
    return;
  }
  const long long before = dc::bench::allocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) engine.step(step);
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  const double steps = static_cast<double>(state.iterations());
  const long long allocs = dc::bench::allocationCount() - before;
  int held = 0;
  for (const dc::WaypointMover* m : dc::WaypointMover::all()) held += m->hold() == dc::WaypointMover::Hold::Car;
  state.counters["per_car_us"] = micros / steps / count;
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
  state.counters["held_by_car"] = held;
  dc::Log::setCapture(true);
}
BENCHMARK(BM_TrafficCarsStep)->Arg(20)->Arg(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareBulletKinematicCarsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int blocks = count / kCarsPerLoop;
  dc::bench::BareBulletWorld world;
  const float width = kPitch * static_cast<float>(std::min(blocks, kColumns)) + 50;
  const float depth = kPitch * static_cast<float>((blocks + kColumns - 1) / kColumns) + 50;
  world.addGroundBox(btVector3(width / 2, 0.5f, depth / 2), btVector3(width / 2 - 25, -0.5f, depth / 2 - 25));
  dc::bench::BareKinematicCars cars(world, btVector3(2, 1.5f, kCarLength));
  std::vector<float> along;
  const auto pose = [&](int i) {
    const LoopPoint p = loopPoint(i / kCarsPerLoop, along[static_cast<std::size_t>(i)]);
    return std::pair(btVector3(p.at.x, p.at.y, p.at.z), p.yaw);
  };
  for (int i = 0; i < count; ++i) {
    along.push_back(carStart(i % kCarsPerLoop));
    const auto [at, yaw] = pose(i);
    cars.add(at, yaw);
  }
  const float step = 0.02f;
  int hits = 0;
  const auto stepAll = [&] {
    for (int i = 0; i < count; ++i) {
      along[static_cast<std::size_t>(i)] += carSpeed(i % kCarsPerLoop) * step;
      const auto [at, yaw] = pose(i);
      cars.place(i, at, yaw);
    }
    world.step(step);
    hits = cars.castRays(kLookAhead);
  };
  for (double t = 0; t < kWarmup; t += step) stepAll();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) stepAll();
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  state.counters["per_car_us"] = micros / static_cast<double>(state.iterations()) / count;
  state.counters["ray_hits"] = hits;
}
BENCHMARK(BM_BareBulletKinematicCarsStep)->Arg(20)->Arg(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
