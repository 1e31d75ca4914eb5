// The vehicle controller's own duties: steering eased at its speed, the
// reverse top speed, the handbrake, the visual wheels and the reset.
#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

struct VehicleControllerTest : ::testing::Test {
  VehicleWorld world{50};  // one fixed step a frame
  Truck truck;
  void SetUp() override {
    truck = world.truckAtRest(Vec3(0));
    world.start();
    world.run(0.5);
  }
  VehicleController& vc() { return *truck.controller; }
};

TEST_F(VehicleControllerTest, SteeringEasesTowardTheInputAtTheSteerSpeed) {
  truck.drive(1, 0);
  world.run(0.1);
  // The angle set in a fixed step reaches the wheel in that step.
  EXPECT_NEAR(truck.wheels[0]->steerAngle(), vc().steerSpeed * 0.1f, 0.01f);
  world.run(0.5);
  EXPECT_FLOAT_EQ(truck.wheels[0]->steerAngle(), vc().maxSteerAngle);
  EXPECT_FLOAT_EQ(truck.wheels[1]->steerAngle(), vc().maxSteerAngle);
  EXPECT_EQ(truck.wheels[2]->steerAngle(), 0) << "a rear wheel steered";
  truck.drive(-0.5f, 0);
  world.run(1);
  EXPECT_FLOAT_EQ(truck.wheels[0]->steerAngle(), -0.5f * vc().maxSteerAngle);
}

TEST_F(VehicleControllerTest, ReverseTopsOutAtTheReverseSpeed) {
  truck.drive(0, -1);
  world.run(20);
  EXPECT_LT(truck.speed(), 0);
  EXPECT_NEAR(-truck.kmh(), vc().maxReverseSpeed, 1.5f);
}

TEST_F(VehicleControllerTest, HandbrakeHoldsTheRearWheelsOnly) {
  truck.drive(0, 1);
  ASSERT_GE(world.runUntil([&] { return truck.kmh() >= 20; }, 20), 0);
  truck.drive(0, 0, 0, 1);
  world.run(0.3);
  EXPECT_GT(truck.speed(), 1) << "stopped too soon to tell";
  EXPECT_EQ(truck.wheels[2]->spin(), 0);
  EXPECT_EQ(truck.wheels[3]->spin(), 0);
  EXPECT_GT(truck.wheels[0]->spin(), 1) << "a front wheel was held";
  EXPECT_EQ(truck.wheels[0]->brakeTorque(), 0);
  EXPECT_EQ(truck.wheels[2]->brakeTorque(), vc().handbrakeTorque);
}

TEST_F(VehicleControllerTest, VisualWheelsSitAtTheCollidersPoses) {
  truck.drive(0.6f, 0.5f);
  world.run(2);
  for (const auto& entry : vc().wheels) {
    Vec3 position;
    Quat rotation;
    entry.collider->getWorldPose(position, rotation);
    EXPECT_NEAR(glm::distance(entry.visual->position(), position), 0, 1e-4f) << entry.visual->name();
    EXPECT_NEAR(std::abs(glm::dot(entry.visual->rotation(), rotation)), 1, 1e-5f) << entry.visual->name();
  }
}

// Rolled onto its side, the truck goes back to where it last stood on its
// wheels, upright and still.
TEST_F(VehicleControllerTest, ResetPutsItBackUprightAtItsLastSafePose) {
  truck.drive(0.3f, 0.6f);
  world.run(4);
  const Vec3 safe = truck.position();
  const float heading = std::atan2(truck.object().forward().x, truck.object().forward().z);
  truck.drive(0, 0);
  truck.body->teleport(safe + Vec3(0, 3, 0), truck.object().rotation() * quatFromEuler(Vec3(0, 0, 80)));
  truck.body->setAngularVelocity(Vec3(1, 0, 0));
  world.run(2);
  ASSERT_LT(truck.object().up().y, 0.8f) << "did not fall over";

  vc().reset();
  EXPECT_NEAR(glm::distance(Vec2(truck.position().x, truck.position().z), Vec2(safe.x, safe.z)), 0, 0.3f);
  EXPECT_NEAR(truck.object().up().y, 1, 1e-5f);
  EXPECT_NEAR(std::atan2(truck.object().forward().x, truck.object().forward().z), heading, 0.05f);
  EXPECT_EQ(truck.velocity(), Vec3(0));
  EXPECT_EQ(truck.body->angularVelocity(), Vec3(0));
  for (const auto& wheel : truck.wheels) EXPECT_EQ(wheel->spin(), 0) << "a wheel still spins";
  world.run(2);
  EXPECT_LT(glm::length(truck.velocity()), 0.01f);
  for (const auto& wheel : truck.wheels) EXPECT_TRUE(wheel->isGrounded());
}

// Two runs of the same drive end in the same pose, to the bit.
TEST(VehicleDeterminism, TheSameDriveTwiceEndsAlike) {
  const auto drive = [] {
    VehicleWorld world(60);
    Truck truck = world.truckAtRest(Vec3(0));
    world.start();
    truck.drive(0.7f, 1);
    world.run(4);
    truck.drive(-0.4f, 0.2f, 0.3f, 0);
    world.run(3);
    return std::pair(truck.position(), truck.object().rotation());
  };
  const auto a = drive(), b = drive();
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
}

}  // namespace
}  // namespace dc::test
