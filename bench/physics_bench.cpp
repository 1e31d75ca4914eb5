// One fixed physics step of 30 boxes resting on a ground box: through the
// runtime's physics world (components, pose sync, contact events), with the
// fall-back off and on (arg 1: every dynamic body checked against the fall
// limit after each step, as a WorldBounds sets it), and in a bare Bullet
// world of the same bodies, in the same run. The runtime's
// allocations per step are counted by the replaced global operator new
// (alloc_counter.h; Bullet's own allocator is not counted).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "bare_bullet.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime.h"

namespace {

constexpr int kBoxes = 30;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 200;

// Where box i rests: a 6 x 5 grid, 2 m apart, on the ground's top at y = 0.
btVector3 boxPlace(int i) { return btVector3(2.0f * (i % 6), 0.5f, 2.0f * (i / 6)); }

void BM_RuntimeWorldStep(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::Engine engine(dc::EngineConfig::codeOnly());
  engine.runScene(std::make_unique<dc::Scene>("Bench", 0));
  dc::GameObject* ground = engine.createObject("Ground");
  ground->setPosition(dc::Vec3(0, -0.5f, 0));
  ground->addComponent<dc::BoxCollider>()->setSize(dc::Vec3(100, 1, 100));
  for (int i = 0; i < kBoxes; ++i) {
    dc::GameObject* go = engine.createObject("Box");
    const btVector3 p = boxPlace(i);
    go->setPosition(dc::Vec3(p.x(), p.y(), p.z()));
    go->addComponent<dc::BoxCollider>();
    go->addComponent<dc::Rigidbody>();
  }
  dc::PhysicsBridge& world = engine.physics();
  if (state.range(0) != 0) world.setFallLimit(-50);
  for (int i = 0; i < kSettleSteps; ++i) world.step(kStep);
  const long long before = dc::bench::allocationCount();
  for (auto _ : state) world.step(kStep);
  state.counters["allocs_per_step"] =
      static_cast<double>(dc::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["pairs"] = world.contactPairCount();
  dc::Log::setCapture(true);
}
BENCHMARK(BM_RuntimeWorldStep)->ArgName("fallback")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone, set up as the runtime sets up its world.
void BM_BareBulletStep(benchmark::State& state) {
  dc::bench::BareBulletWorld bare;
  btDiscreteDynamicsWorld& world = bare.world();

  btBoxShape groundShape(btVector3(50, 0.5f, 50));
  btCollisionObject groundObject;
  groundObject.setCollisionShape(&groundShape);
  groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  groundObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&groundObject);

  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kBoxes; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
    info.m_startWorldTransform.setOrigin(boxPlace(i));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bodies.back().get());
  }
  for (int i = 0; i < kSettleSteps; ++i) bare.step(kStep);
  for (auto _ : state) bare.step(kStep);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&groundObject);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
