// The fall-back behind a scene's edge: with a WorldBounds on the scene, a
// dynamic body that falls more than fallDepth under the lowest ground goes
// back to where it was in its first step, at rest, with one log line; a
// vehicle goes back whole; what it leaves alone.
#include <glm/gtc/quaternion.hpp>

#include "physics_support.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/bodies/world_bounds.h"

namespace dc::test {
namespace {

struct FallBack : PhysicsScene {
  WorldBounds* bounds = nullptr;

  // The ground: a slab whose top is at 0 and, under the same root, a pit
  // floor whose top is at -4 (the lowest ground). A static box far below
  // elsewhere and a trigger under the ground are not ground tops.
  void SetUp() override {
    PhysicsScene::SetUp();
    GameObject* g = object("Terrain", Vec3(0));
    box("Slab", Vec3(0, -0.5f, 0), Vec3(100, 1, 100))->gameObject().setParent(g, true);
    box("Pit", Vec3(0, -4.5f, 80), Vec3(20, 1, 20))->gameObject().setParent(g, true);
    box("Sensor", Vec3(0, -100, 0), Vec3(5, 5, 5), true)->gameObject().setParent(g, true);
    box("Elsewhere", Vec3(500, -300, 0), Vec3(5, 5, 5));
    bounds = object("Bounds", Vec3(0))->addComponent<WorldBounds>();
    bounds->ground = g;
  }

  // Frames until a line names `what`, at most `limit` seconds: whether it came.
  bool runUntilLine(const std::string& what, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      if (Log::contains(what)) return true;
      steps(1);
    }
    return Log::contains(what);
  }
};

constexpr float kNear = 1e-3f;

std::string logText() {
  std::string out;
  for (const LogLine& l : Log::lines()) out += l.text + "\n";
  return out;
}

TEST_F(FallBack, ABodyUnderTheLowestGroundGoesBackToItsFirstStepsPoseAtRestWithOneLine) {
  Rigidbody* crate = this->crate("Crate", Vec3(0, 10, 0));
  crate->gameObject().setPosition(Vec3(5, 3, 0));  // placed by a script before the physics sees it
  const Quat turned = glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0));
  crate->gameObject().setRotation(turned);
  fixedStep();
  EXPECT_NEAR(bounds->lowestGround(), -4, kNear);
  EXPECT_NEAR(engine.physics().fallLimit(), -54, kNear);
  ASSERT_TRUE(crate->hasStartPose());

  // Off the ground, spinning: it falls past -54 and only then comes back.
  crate->teleport(Vec3(300, 3, 0), Quat(1, 0, 0, 0));
  crate->setAngularVelocity(Vec3(1, 2, 3));
  float lowest = 0;
  for (double t = 0; t < 10 && !Log::contains("WorldBounds"); t += kFrame) {
    lowest = std::min(lowest, crate->gameObject().position().y);
    steps(1);
  }
  EXPECT_GT(lowest, -54.5f);
  EXPECT_LT(lowest, -50);
  EXPECT_EQ(Log::count("WorldBounds: Crate fell to (300.0, -5"), 1) << logText();
  EXPECT_TRUE(Log::contains("put back at its start (5.0, 3.0, 0.0)"));
  EXPECT_LT(glm::length(crate->gameObject().position() - Vec3(5, 3, 0)), kNear);
  EXPECT_GT(std::abs(glm::dot(crate->gameObject().rotation(), turned)), 1 - kNear);
  EXPECT_EQ(crate->velocity(), Vec3(0));
  EXPECT_EQ(crate->angularVelocity(), Vec3(0));

  // It lands where it started and stays: no second line.
  steps(120);
  EXPECT_NEAR(crate->gameObject().position().y, 0.5f, 0.01f);
  EXPECT_EQ(Log::count("WorldBounds"), 1);
}

// A truck with a spinning wheel and a trailer on a hinge, driven off the
// edge together: whichever crosses first, both go back, the hinge whole.
TEST_F(FallBack, AHingedPairGoesBackTogetherAndItsWheelsStop) {
  Rigidbody* truck = crate("Truck", Vec3(0, 1, 0), 1000);
  GameObject* mount = object("Wheel", Vec3(0, -0.2f, 1), &truck->gameObject());
  auto* wheel = mount->addComponent<WheelCollider>();
  Rigidbody* trailer = crate("Trailer", Vec3(0, 1, -2), 500);
  auto* hinge = trailer->gameObject().addComponent<HingeJoint>();
  hinge->setConnectedBody(truck);
  hinge->setAnchor(Vec3(0, 0, 1));
  hinge->setAxis(Vec3(0, 1, 0));
  steps(2);
  const Vec3 truckStart = truck->startPosition(), trailerStart = trailer->startPosition();

  for (Rigidbody* rb : {truck, trailer}) rb->teleport(rb->gameObject().position() + Vec3(0, 0, 400), Quat(1, 0, 0, 0));
  wheel->setMotorTorque(2000);  // in the air: it spins up
  ASSERT_TRUE(runUntilLine("WorldBounds", 10)) << logText();
  EXPECT_EQ(Log::count("WorldBounds"), 1) << logText();
  EXPECT_LT(glm::length(truck->gameObject().position() - truckStart), 0.05f);
  EXPECT_LT(glm::length(trailer->gameObject().position() - trailerStart), 0.05f);
  for (Rigidbody* rb : {truck, trailer}) {
    EXPECT_EQ(rb->velocity(), Vec3(0)) << rb->gameObject().name();
    EXPECT_EQ(rb->angularVelocity(), Vec3(0)) << rb->gameObject().name();
  }
  EXPECT_EQ(wheel->spin(), 0);
  EXPECT_LT(glm::length(mount->position() - (truckStart + Vec3(0, -0.2f, 1))), 0.05f);
}

TEST_F(FallBack, KinematicBodiesBodiesThatStartedLowAndADisabledBoundsAreLeftAlone) {
  Rigidbody* lift = crate("Lift", Vec3(0, 2, 0));
  lift->setIsKinematic(true);
  Rigidbody* deep = crate("Deep", Vec3(20, -80, 0));
  deep->setUseGravity(false);
  steps(1);
  lift->gameObject().setPosition(Vec3(0, -200, 0));
  deep->setVelocity(Vec3(0, -1, 0));
  steps(30);
  EXPECT_EQ(lift->gameObject().position(), Vec3(0, -200, 0));
  EXPECT_LT(deep->gameObject().position().y, -80);
  EXPECT_EQ(Log::count("WorldBounds: Deep started below the fall limit, so it is not put back"), 1) << logText();
  EXPECT_EQ(Log::count("WorldBounds"), 1);

  bounds->setEnabled(false);
  EXPECT_FALSE(engine.physics().hasFallLimit());
  Rigidbody* crate = this->crate("Crate", Vec3(0, 3, 0));
  steps(1);
  crate->teleport(Vec3(300, 3, 0), Quat(1, 0, 0, 0));
  steps(300);
  EXPECT_LT(crate->gameObject().position().y, -100);
  EXPECT_EQ(Log::count("WorldBounds"), 1);
  bounds->setEnabled(true);
  steps(1);
  EXPECT_TRUE(Log::contains("WorldBounds: Crate fell to"));
}

}  // namespace
}  // namespace dc::test
