// Rigid bodies in the world: gravity, resting contact, kinematic freezing,
// centre-of-mass changes, refused non-finite values, determinism.
#include <cmath>
#include <limits>
#include <vector>

#include "physics/physics_support.h"

namespace dc {
namespace {

using Bodies = test::PhysicsScene;

bool bt_finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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

TEST_F(Bodies, KinematicFreezeKeepsThePoseAndResumesFromRest) {
  Rigidbody* rb = crate("Crate", Vec3(0, 10, 0));
  steps(30);
  ASSERT_LT(rb->velocity().y, -1.0f);
  rb->setIsKinematic(true);
  const Vec3 frozen = rb->gameObject().position();
  steps(30);
  EXPECT_EQ(rb->gameObject().position(), frozen);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->setIsKinematic(false);
  fixedStep();
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f) << "resumes with zero velocity";
}

TEST_F(Bodies, KinematicOnAndOffKeepsTheRestingContact) {
  ground();
  Rigidbody* rb = crate("Crate", Vec3(0, 0.5f, 0));
  steps(10);
  const int pairs = engine.physics().contactPairCount();
  ASSERT_EQ(pairs, 1);
  rb->setIsKinematic(true);
  steps(5);
  EXPECT_EQ(engine.physics().contactPairCount(), pairs);
  rb->setIsKinematic(false);
  steps(5);
  EXPECT_EQ(engine.physics().contactPairCount(), pairs);
  EXPECT_NEAR(rb->gameObject().position().y, 0.5f, 0.03f);
}

// Moving the centre of mass keeps the pose, the velocity of the object's
// origin and the contacts; the body then turns about the new centre.
TEST_F(Bodies, CentreOfMassChangeKeepsPoseVelocityAndContacts) {
  Physics::setGravity(Vec3(0));
  Rigidbody* rb = crate("Spinner", Vec3(0, 5, 0));
  rb->setVelocity(Vec3(1, 0, 0));
  rb->setAngularVelocity(Vec3(0, 2, 0));
  steps(5);
  GameObject& go = rb->gameObject();
  const Vec3 p = go.position();
  const Quat q = go.rotation();
  const Vec3 v = rb->getPointVelocity(p);
  rb->setCenterOfMass(Vec3(0.4f, 0, 0));
  EXPECT_EQ(go.position(), p);
  EXPECT_EQ(go.rotation(), q);
  EXPECT_LT(glm::length(rb->getPointVelocity(p) - v), 1e-5f);
  EXPECT_LT(glm::length(rb->worldCenterOfMass() - go.transformPoint(Vec3(0.4f, 0, 0))), 1e-5f);
  fixedStep();
  EXPECT_LT(glm::length(go.position() - (p + v * 0.02f)), 0.01f) << "no jump";
}

// A body resting on the ground keeps its contact through both kinds of
// change: its one box moving off the centre (the body's shape becomes a
// compound; the contact is found again in the same step, with a settle of a
// millimetre or two) and the compound's children moving (the contact points
// move with them).
TEST_F(Bodies, CentreOfMassChangeKeepsARestingContact) {
  ground();
  Rigidbody* resting = crate("Resting", Vec3(5, 0.5f, 0));
  steps(20);
  ASSERT_EQ(engine.physics().contactPairCount(), 1);
  for (const float y : {-0.1f, -0.3f}) {
    const Vec3 before = resting->gameObject().position();
    resting->setCenterOfMass(Vec3(0, y, 0));
    float drift = 0;
    for (int i = 0; i < 20; ++i) {
      fixedStep();
      ASSERT_EQ(engine.physics().contactPairCount(), 1);
      drift = std::max(drift, glm::length(resting->gameObject().position() - before));
    }
    EXPECT_LT(drift, y == -0.1f ? 3e-3f : 1e-4f);
  }
}

TEST_F(Bodies, ForceModesScaleByMassAndStep) {
  Physics::setGravity(Vec3(0));
  struct Case {
    ForceMode mode;
    float amount;
    float velocity;  // of a 2 kg body after one 0.02 s step
  } cases[] = {
      {ForceMode::Force, 100, 1},
      {ForceMode::Acceleration, 50, 1},
      {ForceMode::Impulse, 2, 1},
      {ForceMode::VelocityChange, 1, 1},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    bodies.push_back(crate("Box", Vec3(bodies.size() * 3.0f, 0, 0), 2));
    bodies.back()->addForce(Vec3(c.amount, 0, 0), c.mode);
  }
  fixedStep();
  for (std::size_t i = 0; i < bodies.size(); ++i)
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].velocity, 1e-4f) << "mode " << static_cast<int>(cases[i].mode);
  bodies[0]->addTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(bodies[0]->angularVelocity().y, 1, 1e-4f);
}

TEST_F(Bodies, NonFiniteValuesAreRefusedWithOneLineEach) {
  Rigidbody* rb = crate("Crate", Vec3(0, 5, 0));
  steps(3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 bad(nan, 0, 0);
  const Vec3 v = rb->velocity();
  Log::clear();
  rb->setVelocity(bad);
  rb->setAngularVelocity(Vec3(0, kInfinity, 0));
  rb->addForce(bad);
  rb->addTorque(bad, ForceMode::Impulse);
  rb->addForceAtPosition(Vec3(1, 0, 0), bad);
  rb->teleport(bad, Quat(1, 0, 0, 0));
  rb->setMass(nan);
  EXPECT_EQ(Log::count("non-finite"), 7);
  EXPECT_EQ(rb->velocity(), v);
  EXPECT_EQ(rb->mass(), 1);

  // Game code writing a broken pose into the object: the body keeps its last
  // good state, with one line however long it lasts.
  GameObject& go = rb->gameObject();
  const Vec3 good = go.position();
  go.setPosition(bad);
  steps(10);
  EXPECT_EQ(Log::count("non-finite pose"), 1);
  go.setPosition(good);
  steps(10);
  EXPECT_TRUE(bt_finite(go.position()));
  EXPECT_LT(go.position().y, good.y);
}

// The same scene run twice, each in a fresh engine, gives bit-identical poses.
std::vector<Vec3> tumble() {
  Engine engine(EngineConfig::codeOnly());
  engine.runScene(std::make_unique<Scene>("Tumble", 0));
  auto* g = engine.createObject("Ground")->addComponent<BoxCollider>();
  g->setSize(Vec3(40, 1, 40));
  g->gameObject().setPosition(Vec3(0, -0.5f, 0));
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = engine.createObject("Box");
    go->setPosition(Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)));
    go->setEulerAngles(Vec3(10.0f * i, 7.0f * i, 3.0f * i));
    if (i % 2)
      go->addComponent<SphereCollider>();
    else
      go->addComponent<BoxCollider>();
    bodies.push_back(go->addComponent<Rigidbody>());
  }
  for (int i = 0; i < 300; ++i) engine.step(1.0 / 60);
  std::vector<Vec3> poses;
  for (Rigidbody* rb : bodies) {
    poses.push_back(rb->gameObject().position());
    poses.push_back(rb->gameObject().eulerAngles());
  }
  return poses;
}

TEST(Determinism, TheSameRunTwiceGivesIdenticalPoses) {
  const auto first = tumble();
  const auto second = tumble();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace dc
