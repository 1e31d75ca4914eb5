// Finite but extreme values from a scene file (masses, speeds, sizes, offsets
// at the ends of the float range) overflow inside Bullet: the body goes back
// where its step found it, at rest, with one line, and nothing else is hurt.
#include <cmath>
#include <functional>
#include <limits>

#include "physics/physics_support.h"

namespace dc {
namespace {

using Overflow = test::PhysicsScene;

constexpr float kMax = std::numeric_limits<float>::max();

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(Overflow, BodyLeftNonFiniteByAStepIsPutBackAtRestWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody&)> spoil;
  };
  const Case cases[] = {
      {"smallest mass", [](Rigidbody& rb) { rb.setMass(std::numeric_limits<float>::denorm_min()); }},
      {"largest mass", [](Rigidbody& rb) { rb.setMass(kMax); }},
      {"largest spin", [](Rigidbody& rb) { rb.setAngularVelocity(Vec3(kMax)); }},
      {"largest box", [](Rigidbody& rb) { rb.getComponent<BoxCollider>()->setSize(Vec3(kMax)); }},
      {"centre of mass past the float range",
       [](Rigidbody& rb) {
         rb.gameObject().setLocalScale(Vec3(10));
         rb.setCenterOfMass(Vec3(kMax, 0, 0));
       }},
  };
  ground();
  Rigidbody* bystander = crate("Bystander", Vec3(20, 0.5f, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::clear();
    Rigidbody* rb = crate("Spoilt", Vec3(0, 2, 0));
    c.spoil(*rb);
    for (int i = 0; i < 10; ++i) fixedStep();
    EXPECT_TRUE(finite(rb->velocity()));
    EXPECT_TRUE(finite(rb->angularVelocity()));
    EXPECT_TRUE(finite(rb->worldCenterOfMass()));
    EXPECT_EQ(Log::count("non-finite state after a step on Spoilt"), 1);
    engine.destroy(&rb->gameObject());
    fixedStep();
  }
  EXPECT_NEAR(bystander->gameObject().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(bystander->velocity()), 0.01f);
}

}  // namespace
}  // namespace dc
