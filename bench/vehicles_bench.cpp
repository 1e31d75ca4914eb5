// One fixed step of 30 four-wheeled trucks driving circles on a ground box:
// through the runtime (vehicle controllers, our wheels, the physics world)
// and, in the same run, a bare Bullet world of 30 btRaycastVehicles with the
// same bodies and the same driving. The runtime's allocations per step are
// counted by replacing the global operator new in this program (Bullet's own
// allocator is not counted); steady driving should allocate nothing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "platform/vehicles/vehicle_controller.h"

namespace {
std::atomic<long long> g_allocs{0};
}

void* operator new(std::size_t n) {
  ++g_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  const long long before = g_allocs.load();
  for (auto _ : state) {
    drive();
    engine.step(kStep);
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations());
  float speed = 0;
  for (const dc::VehicleController* vc : trucks) speed += vc->speed() / kTrucks;
  state.counters["mean_speed"] = speed;
  dc::Log::setCapture(true);
}
BENCHMARK(BM_RigTrucksStep)->Unit(benchmark::kMicrosecond);

// The same trucks as Bullet's raycast vehicles, set up as the runtime sets up
// its world.
void BM_BareBulletRaycastVehiclesStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 10;
  world.getSolverInfo().m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.setForceUpdateAllAabbs(false);

  // A static rigid body, not a bare collision object: Bullet's vehicle
  // raycaster sees only rigid bodies as ground.
  btBoxShape groundShape(btVector3(200, 0.5f, 200));
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
  groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
  btRigidBody ground(groundInfo);
  world.addRigidBody(&ground);

  // The hull placed about the centre of mass, as the runtime's compound does.
  btBoxShape hullShape(btVector3(kHull.x / 2, kHull.y / 2, kHull.z / 2));
  btCompoundShape chassis;
  const dc::Vec3 offset = kHullCenter - kCenterOfMass;
  chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(offset.x, offset.y, offset.z)), &hullShape);
  btVector3 inertia;
  chassis.calculateLocalInertia(kMass, inertia);

  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  // Bullet's spring is per unit of chassis mass and rests at its natural
  // length: this one sits at half travel under a quarter of the truck.
  tuning.m_suspensionStiffness = 9.81f / 4 / (kTravel * 0.5f);
  tuning.m_suspensionDamping = 2;
  tuning.m_suspensionCompression = 2;
  tuning.m_frictionSlip = 1;
  tuning.m_maxSuspensionForce = 1e5f;
  tuning.m_maxSuspensionTravelCm = kTravel * 100;

  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  for (int i = 0; i < kTrucks; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis, inertia);
    const dc::Vec3 p = truckPlace(i) + kCenterOfMass;
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies.back();
    body.forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&body);
    vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &body, &raycaster));
    btRaycastVehicle& v = *vehicles.back();
    v.setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
      const btVector3 mount(w % 2 ? kHalfTrack : -kHalfTrack, -kCenterOfMass.y, w < 2 ? kHalfBase : -kHalfBase);
      v.addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius, tuning, w < 2);
    }
    world.addAction(&v);
  }
  const auto drive = [&] {
    for (auto& v : vehicles) {
      const float throttle = cruiseThrottle(v->getCurrentSpeedKmHour() / 3.6f);
      v->setSteeringValue(btRadians(kSteerDegrees), 0);
      v->setSteeringValue(btRadians(kSteerDegrees), 1);
      v->applyEngineForce(throttle * 2000 / kWheelRadius, 2);
      v->applyEngineForce(throttle * 2000 / kWheelRadius, 3);
    }
  };
  for (int i = 0; i < kSettleSteps; ++i) {
    drive();
    world.stepSimulation(kStep, 0, kStep);
  }
  for (auto _ : state) {
    drive();
    world.stepSimulation(kStep, 0, kStep);
  }
  float speed = 0;
  for (const auto& v : vehicles) speed += v->getCurrentSpeedKmHour() / 3.6f / kTrucks;
  state.counters["mean_speed"] = speed;
  for (auto& v : vehicles) world.removeAction(v.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
}
BENCHMARK(BM_BareBulletRaycastVehiclesStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
