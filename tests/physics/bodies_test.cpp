// Rigid bodies in the world: gravity, resting contact, kinematic freezing,
// centre-of-mass changes, refused non-finite values, determinism.
#include "physics/physics_support.h"

namespace dc {
namespace {

using Bodies = test::PhysicsScene;

TEST_F(Bodies, FallingBoxLandsAndRestsOnTheGround) {
  ground();
  Rigidbody* rb = crate("Crate", Vec3(0, 3, 0));
  steps(30);
  EXPECT_LT(rb->gameObject().position().y, 2.9f) << "falls under gravity";
  EXPECT_LT(rb->velocity().y, -1.0f);
  steps(150);
  EXPECT_NEAR(rb->gameObject().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
  EXPECT_EQ(engine.physics().bodyCount(), 1);
}

TEST_F(Bodies, RaycastHitsStaticAndDynamicColliders) {
  BoxCollider* g = ground();
  Rigidbody* rb = crate("Crate", Vec3(5, 0.5f, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider.get(), g);
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  ASSERT_TRUE(Physics::raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_EQ(hit.gameObject(), &rb->gameObject());
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
}

}  // namespace
}  // namespace dc
