// Hinge joints: to the world or to another body, limits in degrees, and a
// connected body changed at run time.
#include "physics/physics_support.h"
#include "platform/bodies/hinge_joint.h"

namespace dc {
namespace {

struct Joints : test::PhysicsScene {
  static constexpr float kLength = 1.5f;
  // A 1 m box hanging kLength below a pivot at `pivot`, swinging about z.
  HingeJoint* pendulum(const Vec3& pivot, Rigidbody*& rb) {
    rb = crate("Bob", pivot - Vec3(0, kLength, 0));
    auto* h = rb->gameObject().addComponent<HingeJoint>();
    h->setAnchor(Vec3(0, kLength, 0));
    h->setAxis(Vec3(0, 0, 1));
    return h;
  }
};

TEST_F(Joints, AHingeToTheWorldSwingsAboutItsAxisAndKeepsItsPivot) {
  Rigidbody* rb = nullptr;
  HingeJoint* h = pendulum(Vec3(0, 5, 0), rb);
  rb->setVelocity(Vec3(3, 0, 0));
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    fixedStep();
    const Vec3 p = rb->gameObject().position();
    EXPECT_NEAR(glm::length(p - Vec3(0, 5, 0)), kLength, 0.02f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    widest = std::max(widest, std::abs(h->angle()));
  }
  EXPECT_GT(widest, 30) << "swung out";
}

TEST_F(Joints, LimitsHoldTheAngleInDegrees) {
  Rigidbody* rb = nullptr;
  HingeJoint* h = pendulum(Vec3(0, 5, 0), rb);
  h->setUseLimits(true);
  h->setLimits(-10, 10);
  rb->setVelocity(Vec3(3, 0, 0));
  for (int i = 0; i < 60; ++i) {
    fixedStep();
    EXPECT_LT(std::abs(h->angle()), 13);
  }
}

TEST_F(Joints, ChangingTheConnectedBodyRebuildsTheJoint) {
  Rigidbody* arm = crate("Arm", Vec3(0, 5, 0));
  arm->setIsKinematic(true);
  Rigidbody* rb = nullptr;
  HingeJoint* h = pendulum(Vec3(0, 5, 0), rb);
  h->setConnectedBody(arm);
  steps(10);
  // The bob hangs from the arm: it follows when the arm moves.
  arm->gameObject().setPosition(Vec3(0.5f, 5, 0));
  steps(60);
  EXPECT_NEAR(glm::length(rb->gameObject().position() - Vec3(0.5f, 5, 0)), kLength, 0.05f);
  // Hung from the world at its current pivot, it stays when the arm moves on.
  h->setConnectedBody(nullptr);
  steps(5);
  const Vec3 pivot = rb->gameObject().transformPoint(Vec3(0, kLength, 0));
  arm->gameObject().setPosition(Vec3(4, 5, 0));
  steps(60);
  EXPECT_LT(glm::length(rb->gameObject().transformPoint(Vec3(0, kLength, 0)) - pivot), 0.05f);
}

}  // namespace
}  // namespace dc
