// One fixed step of 30 four-wheeled trucks driving circles on a ground box:
// through the runtime (vehicle controllers, our wheels, the physics world)
// and, in the same run, a bare Bullet world of 30 btRaycastVehicles with the
// same bodies and the same driving. The runtime's allocations per step are
// counted by the replaced global operator new (alloc_counter.h; Bullet's own
// allocator is not counted); steady driving should allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bare_bullet.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicle_controller.h"

namespace {

constexpr int kTrucks = 30;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 250;  // up to speed and into the circle
// The garbage truck of the vehicle tests.
constexpr float kMass = 5000, kWheelRadius = 0.5f, kTravel = 0.3f, kHalfTrack = 1.1f, kHalfBase = 1.8f;
constexpr float kRideHeight = kWheelRadius + kTravel * 0.5f;
const dc::Vec3 kHull{2.5f, 2.2f, 7.5f}, kHullCenter{0, 1.1f, 0}, kCenterOfMass{0, 0.2f, 0};
// Driving: circles at 5 m/s, a 12-degree steer.
constexpr float kCruise = 5, kSteerDegrees = 12;

// Truck i starts on a 6 x 5 grid, 45 m apart.
dc::Vec3 truckPlace(int i) { return dc::Vec3(45.0f * (i % 6) - 112, kRideHeight, 45.0f * (i / 6) - 90); }

float cruiseThrottle(float speed) { return std::clamp((kCruise - speed) * 2, 0.0f, 1.0f); }

dc::VehicleController* buildTruck(dc::Engine& engine, int i) {
  dc::GameObject* root = engine.createObject("Truck" + std::to_string(i));
  root->setPosition(truckPlace(i));
  root->addComponent<dc::Rigidbody>()->setMass(kMass);
  dc::GameObject* hull = engine.createObject("Hull");
  hull->setParent(root, false);
  hull->setLocalPosition(kHullCenter);
  hull->addComponent<dc::BoxCollider>()->setSize(kHull);
  auto* vc = root->addComponent<dc::VehicleController>();
  vc->centerOfMass = kCenterOfMass;
  vc->maxSteerAngle = kSteerDegrees;
  for (int w = 0; w < 4; ++w) {
    dc::GameObject* go = engine.createObject("Wheel");
    go->setParent(root, false);
    go->setLocalPosition(dc::Vec3(w % 2 ? kHalfTrack : -kHalfTrack, 0, w < 2 ? kHalfBase : -kHalfBase));
    auto* wc = go->addComponent<dc::WheelCollider>();
    wc->radius = kWheelRadius;
    wc->mass = 50;
    wc->suspensionDistance = kTravel;
    wc->suspensionSpring = dc::JointSpring{60000, 10000, 0.5f};
    dc::GameObject* visual = engine.createObject("WheelVisual");
    visual->setParent(root, false);
    dc::VehicleController::Wheel entry;
    entry.collider = wc;
    entry.visual = visual;
    entry.steer = w < 2;
    entry.drive = w >= 2;
    entry.handbrake = w >= 2;
    vc->wheels.push_back(entry);
  }
  return vc;
}

// A frame of one fixed step: the controllers' fixed update, the physics step
// with the wheels in its pre-step, the visual wheels placed after.
void BM_RigTrucksStep(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::EngineConfig config = dc::EngineConfig::codeOnly();
  config.fixedDeltaTime = kStep;
  dc::Engine engine(config);
  engine.runScene(std::make_unique<dc::Scene>("Bench", 0));
  dc::GameObject* ground = engine.createObject("Ground");
  ground->setPosition(dc::Vec3(0, -0.5f, 0));
  ground->addComponent<dc::BoxCollider>()->setSize(dc::Vec3(400, 1, 400));
  std::vector<dc::VehicleController*> trucks;
  for (int i = 0; i < kTrucks; ++i) trucks.push_back(buildTruck(engine, i));
  const auto drive = [&] {
    for (dc::VehicleController* vc : trucks) vc->setInput(1, cruiseThrottle(vc->speed()), 0, 0);
  };
  for (int i = 0; i < kSettleSteps; ++i) {
    drive();
    engine.step(kStep);
  }
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) {
    drive();
    engine.step(kStep);
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(dc::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  float speed = 0;
  for (const dc::VehicleController* vc : trucks) speed += vc->speed() / kTrucks;
  state.counters["mean_speed"] = speed;
  dc::Log::setCapture(true);
}
BENCHMARK(BM_RigTrucksStep)->Unit(benchmark::kMicrosecond);

// The same trucks as Bullet's raycast vehicles, set up as the runtime sets up
// its world.
void BM_BareBulletRaycastVehiclesStep(benchmark::State& state) {
  dc::bench::BareBulletWorld world;
  world.addGroundBox(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0));
  dc::bench::TruckLayout layout;
  layout.mass = kMass;
  layout.hull = {{btVector3(kHull.x, kHull.y, kHull.z), btVector3(kHullCenter.x, kHullCenter.y, kHullCenter.z)}};
  layout.centerOfMass = btVector3(kCenterOfMass.x, kCenterOfMass.y, kCenterOfMass.z);
  layout.wheelRadius = kWheelRadius;
  layout.suspensionTravel = kTravel;
  layout.mounts = {btVector3(-kHalfTrack, 0, kHalfBase), btVector3(kHalfTrack, 0, kHalfBase),
                   btVector3(-kHalfTrack, 0, -kHalfBase), btVector3(kHalfTrack, 0, -kHalfBase)};
  layout.motorTorque = 2000;
  dc::bench::BareRaycastTrucks trucks(world, layout);
  for (int i = 0; i < kTrucks; ++i) {
    const dc::Vec3 p = truckPlace(i);
    trucks.add(btVector3(p.x, p.y, p.z));
  }
  const auto drive = [&] { trucks.drive(btRadians(kSteerDegrees), cruiseThrottle); };
  for (int i = 0; i < kSettleSteps; ++i) {
    drive();
    world.step(kStep);
  }
  for (auto _ : state) {
    drive();
    world.step(kStep);
  }
  state.counters["mean_speed"] = trucks.meanSpeed();
}
BENCHMARK(BM_BareBulletRaycastVehiclesStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
