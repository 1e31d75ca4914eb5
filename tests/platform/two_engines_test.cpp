// Two engines in one process, stepped in turn: each component reaches its
// own engine, physics world and navigation world, and the static facades
// answer for the engine whose frame is running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/rigidbody.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// What a component saw of the engine in its last frame.
class EngineProbe : public Component {
 public:
  std::string spawn;  // made with GameObject::create as it starts
  EngineServices* own = nullptr;
  PhysicsBridge* physicsWorld = nullptr;
  PhysicsBridge* boundPhysics = nullptr;
  NavigationWorld* navigationWorld = nullptr;
  float deltaTime = 0;
  bool rayHit = false;
  int updates = 0;

  void start() override {
    if (!spawn.empty()) GameObject::create(spawn);
  }
  void update() override {
    ++updates;
    own = &engine();
    physicsWorld = &engine().physics();
    boundPhysics = PhysicsBridge::currentOrNull();
    navigationWorld = &engine().navigation();
    deltaTime = Time::deltaTime();
    // Straight down onto the origin: only the engine with a box there hits.
    rayHit = Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f);
    Log::write("probe " + gameObject().name());
  }
};

DC_REGISTER(EngineProbe, c) {}

struct World {
  Engine engine{EngineConfig::codeOnly()};
  EngineProbe* probe = nullptr;
  Rigidbody* crate = nullptr;

  explicit World(const std::string& name) {
    engine.runScene(std::make_unique<Scene>(name, 0));
    GameObject* go = engine.createObject(name + "Probe");
    probe = go->addComponent<EngineProbe>();
    probe->spawn = name + "Spawn";
    GameObject* box = engine.createObject(name + "Crate");
    box->setLocalPosition(Vec3(20, 10, 0));
    box->addComponent<BoxCollider>();
    crate = box->addComponent<Rigidbody>();
  }
};

TEST(TwoEngines, EachComponentReachesItsOwnEngineAndWorlds) {
  Log::clear();
  World one("One");
  World two("Two");  // the newer engine: bound between frames
  // A box at the origin in the second world only.
  two.engine.createObject("Target")->addComponent<BoxCollider>();
  two.engine.setTimeScale(0);  // its crate must stay where it is

  for (int i = 0; i < 30; ++i) {
    one.engine.step(1.0 / 50);
    two.engine.step(1.0 / 30);
  }

  for (World* w : {&one, &two}) {
    SCOPED_TRACE(w->engine.activeScene()->name());
    EXPECT_EQ(w->probe->updates, 30);
    EXPECT_EQ(w->probe->own, &w->engine);
    EXPECT_EQ(w->probe->physicsWorld, &w->engine.physics());
    EXPECT_EQ(w->probe->boundPhysics, &w->engine.physics());
    EXPECT_EQ(w->probe->navigationWorld, &w->engine.navigation());
  }
  EXPECT_FLOAT_EQ(one.probe->deltaTime, 1.0f / 50);
  EXPECT_FLOAT_EQ(two.probe->deltaTime, 0.0f);
  EXPECT_FALSE(one.probe->rayHit);
  EXPECT_TRUE(two.probe->rayHit);
  // Each crate is a body of its own world: the first fell, the paused one did not.
  EXPECT_LT(one.crate->gameObject().position().y, 9.0f);
  EXPECT_FLOAT_EQ(two.crate->gameObject().position().y, 10.0f);
  // Objects made by a component land in its engine's scene.
  EXPECT_NE(one.engine.findObject("OneSpawn"), nullptr);
  EXPECT_EQ(one.engine.findObject("TwoSpawn"), nullptr);
  EXPECT_NE(two.engine.findObject("TwoSpawn"), nullptr);
  EXPECT_EQ(two.engine.findObject("OneSpawn"), nullptr);
  // Log lines carry the clock of the engine that wrote them.
  double lastOne = -1, lastTwo = -1;
  for (const LogLine& l : Log::lines()) {
    if (l.text == "probe OneProbe") lastOne = l.time;
    if (l.text == "probe TwoProbe") lastTwo = l.time;
  }
  EXPECT_NEAR(lastOne, 29.0 / 50, 1e-9);
  EXPECT_NEAR(lastTwo, 29.0 / 30, 1e-9);
}

TEST(TwoEngines, TheOlderRunsOnWhenTheNewerGoes) {
  World one("One");
  auto two = std::make_unique<World>("Two");
  EXPECT_EQ(EngineServices::boundOrNull(), &two->engine);
  one.engine.step(1.0 / 50);
  EXPECT_EQ(EngineServices::boundOrNull(), &two->engine) << "a frame gives the binding back";
  two.reset();
  EXPECT_EQ(EngineServices::boundOrNull(), &one.engine);
  GameObject* made = GameObject::create("Later");
  EXPECT_EQ(made->scene(), one.engine.activeScene());
  one.engine.step(1.0 / 50);
  EXPECT_EQ(one.probe->own, &one.engine);
  EXPECT_EQ(one.probe->updates, 2);
}

}  // namespace
}  // namespace dc
