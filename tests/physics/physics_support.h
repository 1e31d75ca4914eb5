#pragma once
// Scenes built in code for the physics tests: an engine with a test scene,
// and builders for grounds, boxes and bodies.
#include <gtest/gtest.h>

#include <string>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime.h"

namespace dc::test {

inline constexpr double kFrame = 1.0 / 60;

struct PhysicsScene : ::testing::Test {
  Engine engine{EngineConfig::codeOnly()};
  Scene* scene = nullptr;

  void SetUp() override {
    Log::clear();
    auto s = std::make_unique<Scene>("Physics", 0);
    scene = s.get();
    engine.runScene(std::move(s));
  }

  void steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  // A frame of exactly one fixed step (a hair longer than the step, so that
  // the frame time's rounding to float never skips one).
  void fixedStep() { engine.step(engine.fixedDeltaTime() + 1e-7); }

  GameObject* object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    auto* go = engine.createObject(name);
    if (parent) go->setParent(parent, false);
    go->setLocalPosition(position);
    return go;
  }
  // A static box (no body).
  BoxCollider* box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
    auto* c = object(name, position)->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return c;
  }
  // A big static ground whose top is at y = 0.
  BoxCollider* ground() { return box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }
  // A dynamic 1 m box.
  Rigidbody* crate(const std::string& name, const Vec3& position, float mass = 1) {
    auto* go = object(name, position);
    go->addComponent<BoxCollider>();
    auto* rb = go->addComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
  }
};

}  // namespace dc::test
