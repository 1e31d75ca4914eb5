// Wheels that no controller places (a towed car, a trailer) follow their
// colliders through WheelVisuals: they ride at the collider's pose, roll with
// its spin and turn with its steer angle.
#include "platform/vehicles/wheel_visuals.h"

#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

struct WheelVisualsTest : ::testing::Test {
  VehicleWorld world{50};
  Truck truck;
  WheelVisuals* visuals = nullptr;
  GameObject* hubs[4] = {};

  void SetUp() override {
    truck = world.truckAtRest(Vec3(0));
    // The controller drives the wheels but places none: each hub hangs from
    // its wheel's object, as the prefabs' hubs do, and WheelVisuals moves it.
    visuals = truck.object().addComponent<WheelVisuals>();
    for (int i = 0; i < 4; ++i) {
      truck.controller->wheels[static_cast<std::size_t>(i)].visual = nullptr;
      hubs[i] = world.object("Hub", &truck.wheels[i]->gameObject());
      visuals->wheels.push_back({truck.wheels[i], hubs[i]});
    }
    world.start();
    world.run(0.5);
  }

  // The hub's pose against its collider's: distance and 1 - |cos| of the angle between.
  void expectAtCollider(int i) const {
    Vec3 position;
    Quat rotation;
    truck.wheels[i]->getWorldPose(position, rotation);
    EXPECT_NEAR(glm::distance(hubs[i]->position(), position), 0, 1e-4f) << i;
    EXPECT_NEAR(std::abs(glm::dot(hubs[i]->rotation(), rotation)), 1, 1e-5f) << i;
  }
  // The hub's turn about the axle, in the wheel's own frame, radians.
  float rollAngle(int i) const {
    const Quat local = glm::inverse(truck.object().rotation()) * hubs[i]->rotation();
    const Vec3 forward = local * Vec3(0, 0, 1);
    return std::atan2(-forward.y, forward.z);
  }
};

TEST_F(WheelVisualsTest, HubsRollWithTheSpinAndTurnWithTheSteering) {
  const float rest = rollAngle(2);
  truck.drive(1, 0.6f);  // full steer, some throttle
  world.run(1);
  ASSERT_GT(truck.wheels[2]->spin(), 1) << "the truck did not roll";
  for (int i = 0; i < 4; ++i) expectAtCollider(i);
  EXPECT_GT(std::abs(rollAngle(2) - rest), 0.1f) << "the rear hub did not roll";

  // Steered front hubs point along the steer angle; the rear ones straight.
  const auto heading = [&](int i) {
    const Vec3 axle = glm::inverse(truck.object().rotation()) * (hubs[i]->rotation() * Vec3(1, 0, 0));
    return glm::degrees(std::atan2(-axle.z, axle.x));
  };
  EXPECT_NEAR(heading(0), truck.wheels[0]->steerAngle(), 0.5f);
  EXPECT_NEAR(heading(1), truck.wheels[1]->steerAngle(), 0.5f);
  EXPECT_GT(truck.wheels[0]->steerAngle(), 10) << "the steering did not reach the wheels";
  EXPECT_NEAR(heading(2), 0, 0.5f);
}

TEST_F(WheelVisualsTest, AWheelOnItsOwnMountIsLeftInPlace) {
  // Placing the collider's own object would drag the wheel's mount with it.
  GameObject& mount = truck.wheels[0]->gameObject();
  const Vec3 before = mount.localPosition();
  visuals->wheels.push_back({truck.wheels[0], &mount});
  truck.drive(0, 1);
  world.run(0.5);
  EXPECT_EQ(mount.localPosition(), before);
}

}  // namespace
}  // namespace dc::test
