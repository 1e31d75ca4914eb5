// The proving ground with the real scene, prefabs and assets, headless:
//  - the drum truck driving circles at 60 frames a second through its input
//    component (accelerator held, a gentle left steer): frames a second and
//    the multiple of real time, with the heap allocations of a steady frame
//    (alloc_counter.h), which should be none;
//  - one fixed step with 30 drum trucks from the truck prefab driving the
//    same circles on the ground, beside the same 30 truck bodies as Bullet's
//    raycast vehicles in a bare world (bare_bullet.h), in the same run;
//  - the whole scene's step per truck with 10 and with 100 trucks driving
//    circles: the same figure at both counts when nothing in a frame walks
//    every object or every other truck.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bare_bullet.h"
#include "controls/proving_ground_manager.h"
#include "controls/vehicle_touch_input.h"
#include "platform/core/json_document.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
constexpr double kWarmup = 30;         // s: up to speed and into the circle
constexpr int kTimedFrames = 60 * 60;  // a minute of driving
// A gentle left: about a 57 m circle at 51 km/h, clear of the scene's
// buildings, ramp and parked cars from the truck's place at the start.
constexpr float kSteer = -0.3f;

constexpr int kTrucks = 30;
constexpr float kSpacing = 80;         // m between the trucks' starts, more than a circle across
constexpr float kStartHeight = 0.65f;  // the scene's ride height for the trucks
// Truck i starts on a grid `columns` wide east of the scene's props (6 x 5
// for the thirty).
dc::Vec3 truckStart(int i, int columns = 6) {
  return dc::Vec3(300 + kSpacing * static_cast<float>(i % columns), kStartHeight,
                  kSpacing * static_cast<float>(i / columns) - 160);
}

// The drum truck of the prefab (assets/prefabs/DrumTruck.json, TruckWheel.json).
constexpr float kMaxSteerDegrees = 30, kMaxSpeedKmh = 65;

void prepareGameState() {
  dc::GameConstants::resetToInitialValues();
  dc::GameConstants::vehicle = dc::ProvingGroundManager::DrumTruck;
  dc::GameConstants::gameMode = std::string(dc::ids::mode::Free);
  dc::GameConstants::controls = std::string(dc::ids::controls::Arrow);  // steer keeps what the hook wrote
}

dc::EngineConfig config() {
  dc::EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  return c;
}

void holdDrive(dc::GameObject& truck) {
  auto* input = truck.getComponent<dc::VehicleTouchInput>();
  input->hookAccelrateAxis(1);
  input->hookSteerAxis(kSteer);
}

void runFor(dc::Engine& engine, double seconds, double frame) {
  for (double t = 0; t < seconds; t += frame) engine.step(frame);
}

double perIteration(long long count, const benchmark::State& state) {
  return static_cast<double>(count) / static_cast<double>(state.iterations());
}

void BM_ProvingGroundDrive(benchmark::State& state) {
  dc::Log::setCapture(false);
  prepareGameState();
  dc::Engine engine(config());
  if (auto err = engine.loadSceneNow(dc::ids::scene::ProvingGround)) {
    state.SkipWithError(err->what());
    return;
  }
  dc::GameObject* truck = engine.activeScene()->findPath("Vehicles/DrumTruck");
  holdDrive(*truck);
  runFor(engine, kWarmup, kFrame);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) engine.step(kFrame);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = perIteration(dc::bench::allocationCount() - before, state);
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["x_realtime"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
  state.counters["speed"] = truck->getComponent<dc::VehicleController>()->speed();
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_ProvingGroundDrive)->Iterations(kTimedFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The proving-ground scene file with its drum truck moved to the first start
// and `count - 1` more instances of the truck prefab at the others.
std::string sceneWithTrucks(int count, int columns) {
  std::ifstream in(fs::path(DUSTCART_ASSETS_DIR) / "scenes" / "proving_ground.json");
  std::stringstream text;
  text << in.rdbuf();
  dc::Json scene = dc::parseJsonDocument(text.str());
  const auto at = [columns](int i) {
    const dc::Vec3 p = truckStart(i, columns);
    return dc::Json::array({p.x, p.y, p.z});
  };
  for (dc::Json& object : scene["objects"]) {
    if (object.value("name", "") != "Vehicles") continue;
    dc::Json& vehicles = object["children"];
    for (dc::Json& v : vehicles)
      if (v.value("prefab", "") == "DrumTruck") v["position"] = at(0);
    for (int i = 1; i < count; ++i)
      vehicles.push_back({{"prefab", "DrumTruck"}, {"name", "DrumTruck" + std::to_string(i)}, {"position", at(i)}});
  }
  return scene.dump(1);
}

// Loads the scene of `count` trucks into `engine`; the trucks, or none on error.
std::vector<dc::GameObject*> loadTrucks(dc::Engine& engine, benchmark::State& state, int count, int columns) {
  const fs::path file = fs::temp_directory_path() / ("dustcart-bench-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << sceneWithTrucks(count, columns);
  try {
    engine.runScene(
        engine.loader().loadSceneFile(file, std::string(dc::ids::scene::ProvingGround), dc::ids::build::ProvingGround));
  } catch (const dc::SceneError& e) {
    state.SkipWithError(e.what());
  }
  fs::remove(file);
  std::vector<dc::GameObject*> trucks;
  dc::GameObject* vehicles = engine.activeScene() ? engine.activeScene()->findPath("Vehicles") : nullptr;
  if (!vehicles) return trucks;
  for (std::size_t i = 0; i < vehicles->childCount(); ++i)
    if (dc::GameObject* g = vehicles->child(i); g->name().starts_with("DrumTruck")) trucks.push_back(g);
  return trucks;
}

void BM_ProvingGround30TrucksStep(benchmark::State& state) {
  dc::Log::setCapture(false);
  prepareGameState();
  dc::Engine engine(config());
  const std::vector<dc::GameObject*> trucks = loadTrucks(engine, state, kTrucks, 6);
  if (trucks.size() != kTrucks) {
    if (!state.error_occurred()) state.SkipWithError("not 30 trucks in the scene");
    return;
  }
  for (dc::GameObject* t : trucks) holdDrive(*t);
  const double step = engine.fixedDeltaTime();
  runFor(engine, kWarmup, step);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) engine.step(step);
  state.counters["allocs_per_step"] = perIteration(dc::bench::allocationCount() - before, state);
  float speed = 0;
  for (const dc::GameObject* t : trucks) speed += t->getComponent<dc::VehicleController>()->speed() / kTrucks;
  state.counters["mean_speed"] = speed;
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_ProvingGround30TrucksStep)->Unit(benchmark::kMicrosecond);

// The whole scene's step (every hook, the physics, the cameras) with
// `state.range(0)` trucks on a grid ten wide; "per_truck_us" is the step
// divided by the trucks.
void BM_ProvingGroundTrucksStep(benchmark::State& state) {
  dc::Log::setCapture(false);
  prepareGameState();
  const int count = static_cast<int>(state.range(0));
  dc::Engine engine(config());
  const std::vector<dc::GameObject*> trucks = loadTrucks(engine, state, count, 10);
  if (static_cast<int>(trucks.size()) != count) {
    if (!state.error_occurred()) state.SkipWithError("not as many trucks in the scene as asked");
    return;
  }
  for (dc::GameObject* t : trucks) holdDrive(*t);
  const double step = engine.fixedDeltaTime();
  runFor(engine, kWarmup, step);
  const long long before = dc::bench::allocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) engine.step(step);
  const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  state.counters["allocs_per_step"] = perIteration(dc::bench::allocationCount() - before, state);
  state.counters["per_truck_us"] = micros / static_cast<double>(state.iterations()) / count;
  float speed = 0;
  for (const dc::GameObject* t : trucks)
    speed += t->getComponent<dc::VehicleController>()->speed() / static_cast<float>(count);
  state.counters["mean_speed"] = speed;
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}
BENCHMARK(BM_ProvingGroundTrucksStep)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The drum truck's body, wheels and drive for Bullet's raycast vehicle.
dc::bench::TruckLayout drumTruck() {
  dc::bench::TruckLayout s;
  s.mass = 5000;
  s.hull = {{btVector3(2.5f, 2.2f, 7.5f), btVector3(0, 1.1f, 0)},      // Hull
            {btVector3(2.4f, 1.0f, 0.4f), btVector3(0, 0.8f, 3.5f)}};  // FrontBody
  s.centerOfMass = btVector3(0, 0.2f, 0);
  s.wheelRadius = 0.5f;
  s.suspensionTravel = 0.3f;
  s.mounts = {btVector3(-1.1f, 0, 2), btVector3(1.1f, 0, 2), btVector3(-1.1f, 0, -2), btVector3(1.1f, 0, -2)};
  s.motorTorque = 2000;
  return s;
}

// The vehicle controller's throttle: full to 70 % of the top speed, falling
// to nothing there.
float heldThrottle(float speed) {
  const float top = kMaxSpeedKmh / 3.6f;
  return std::clamp((top - speed) / (0.3f * top), 0.0f, 1.0f);
}

void BM_BareBullet30RaycastTrucksStep(benchmark::State& state) {
  dc::bench::BareBulletWorld world;
  world.addGroundBox(btVector3(1500, 0.5f, 1500), btVector3(0, -0.5f, 0));  // the scene's ground
  const dc::bench::TruckLayout layout = drumTruck();
  dc::bench::BareRaycastTrucks trucks(world, layout);
  for (int i = 0; i < kTrucks; ++i) {
    const dc::Vec3 p = truckStart(i);
    trucks.add(btVector3(p.x, layout.rideHeight(), p.z));
  }
  const float steer = btRadians(kSteer * kMaxSteerDegrees);
  const float step = static_cast<float>(config().fixedDeltaTime);
  for (double t = 0; t < kWarmup; t += step) {
    trucks.drive(steer, heldThrottle);
    world.step(step);
  }
  for (auto _ : state) {
    trucks.drive(steer, heldThrottle);
    world.step(step);
  }
  state.counters["mean_speed"] = trucks.meanSpeed();
}
BENCHMARK(BM_BareBullet30RaycastTrucksStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
