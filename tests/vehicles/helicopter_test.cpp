// The helicopter's flight model: hover, lift-off, the engine range, tilt
// with the move request, drift, the ground flag and the rotors.
#include "platform/vehicles/helicopter_controller.h"
#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

// Flies a box-shaped helicopter and checks its height, attitude, speed and rotor against the
// engine force and move request it is given. Each test calls build first, which places the
// helicopter, wires up the controller and starts the world. It then sets the controls through
// hc(), steps the world and reads the pose and velocity back. The engine force stays as set until
// it is set again, so the tests change it only between runs.
struct HelicopterTest : ::testing::Test {
  VehicleWorld world{60};
  Ref<HelicopterController> heli;
  Ref<Rigidbody> body;
  Ref<GameObject> rotor;

  // A 1,500 kg helicopter, 2 m tall, its origin at its centre; `at` is
  // where its skids are.
  void build(Vec3 at) {
    GameObject* root = world.object("Heli");
    // The box is 2 m tall around the origin, so raising the origin by 1 m puts its underside at
    // `at`.
    root->setPosition(at + Vec3(0, 1, 0));
    auto* rb = root->addComponent<Rigidbody>();
    rb->setMass(1500);
    root->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 6));
    GameObject* main = world.object("MainRotor", root);
    main->setLocalPosition(Vec3(0, 1.2f, 0));
    auto* hc = root->addComponent<HelicopterController>();
    hc->body = rb;
    hc->mainRotor = main;
    hc->groundCheckDistance = 1.3f;
    heli = hc;
    body = rb;
    rotor = main;
    // The scene can go live only once, so a test calls build a single time, and hc() and
    // position() are usable only after it.
    world.start();
  }
  HelicopterController& hc() { return *heli; }
  Vec3 position() { return heli->gameObject().position(); }
};

TEST_F(HelicopterTest, HoversAtTheHoverEngineForce) {
  build(Vec3(0, 30, 0));
  hc().setEngineForce(hc().hoverEngineForce);
  world.run(0.5);
  const Vec3 from = position();
  float drift = 0;
  for (int i = 0; i < 600; ++i) {
    world.frame();
    // Keeps the largest height error of the 10 seconds, so bobbing that ends back at the start
    // still counts.
    drift = std::max(drift, std::abs(position().y - from.y));
  }
  EXPECT_LT(drift, 0.5f);
  EXPECT_LT(glm::length(Vec2(position().x - from.x, position().z - from.z)), 0.5f);
  EXPECT_FALSE(hc().isOnGround());
}

TEST_F(HelicopterTest, LiftsOffAboveTheHoverForceAndKnowsTheGround) {
  build(Vec3(0, 0, 0));
  hc().setEngineForce(hc().hoverEngineForce);  // balanced: it stays put
  world.run(1);
  EXPECT_TRUE(hc().isOnGround());
  EXPECT_NEAR(position().y, 1, 0.1f);
  hc().setEngineForce(60);
  world.run(4);
  EXPECT_GT(position().y, 6);
  EXPECT_FALSE(hc().isOnGround());
  EXPECT_GT(body->velocity().y, 0);
}

TEST_F(HelicopterTest, EngineForceStaysWithinItsRange) {
  build(Vec3(0, 30, 0));
  // 79.5 comes last on purpose: the NaN check below expects the force to be still at that value.
  const struct { float in, out; } cases[] = {{20, 20}, {100, 80}, {80, 80}, {-5, 0}, {0, 0}, {79.5f, 79.5f}};
  for (const auto& c : cases) {
    hc().setEngineForce(c.in);
    EXPECT_EQ(hc().engineForce(), c.out) << c.in;
  }
  // Cleared so that the count below sees only the message from the NaN call.
  Log::clear();
  hc().setEngineForce(std::nanf(""));
  EXPECT_EQ(hc().engineForce(), 79.5f);
  EXPECT_EQ(Log::count("refused"), 1);
}

// Forward request: nose down by the tilt angle and away; released: level
// again and the air stops it.
TEST_F(HelicopterTest, TiltsAndDrivesWithTheMoveRequestAndSettlesWithout) {
  build(Vec3(0, 30, 0));
  hc().setEngineForce(hc().hoverEngineForce);
  hc().moveRequest = Vec2(0, 1);
  world.run(3);
  const Vec3 ahead = heli->gameObject().forward();
  // A nose-down pitch of p degrees gives forward.y = -sin(p), so -0.342 reads back as 20 degrees.
  EXPECT_NEAR(glm::degrees(std::asin(-ahead.y)), hc().tiltAngle, 1.5f) << "pitch";
  EXPECT_GT(body->velocity().z, 5);
  EXPECT_LT(std::abs(body->velocity().x), 0.2f);

  hc().moveRequest = Vec2(1, 0);  // sideways: rolls right, moves right
  world.run(3);
  // A right side 0.2 below level means a roll of at least 11.5 degrees.
  EXPECT_LT(heli->gameObject().right().y, -0.2f);
  EXPECT_GT(body->velocity().x, 3);

  hc().moveRequest = Vec2(0);
  world.run(8);
  EXPECT_GT(heli->gameObject().up().y, 0.999f) << "not level";
  EXPECT_LT(glm::length(Vec2(body->velocity().x, body->velocity().z)), 0.5f) << "drifts on";
}

TEST_F(HelicopterTest, RotorsSpinWithTheEngine) {
  build(Vec3(0, 30, 0));
  world.run(0.5);
  const Quat still = rotor->localRotation();
  EXPECT_EQ(still, Quat(1, 0, 0, 0)) << "turned with the engine off";
  hc().setEngineForce(40);
  world.run(0.1);
  // The dot of two rotations is the cosine of half the angle between them, so below 0.9999 means a
  // turn of more than about 1.6 degrees. The sign is dropped because q and -q are the same
  // rotation.
  EXPECT_LT(std::abs(glm::dot(rotor->localRotation(), still)), 0.9999f);
  EXPECT_NEAR(glm::dot(rotor->localRotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)), 1, 1e-4f) << "turned off its axis";
}

}  // namespace
}  // namespace dc::test
