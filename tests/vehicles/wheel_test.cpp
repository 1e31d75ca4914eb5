// The wheel collider on its own: the friction curve, the suspension, spin,
// brake and rpm, the ray, the visible pose, and bad input at load and run time.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/asset_catalogue.h"
#include "platform/scene/scene_loader.h"
#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

constexpr double kFixedFrame = 0.02;  // one fixed step a frame

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteAndScales) {
  const WheelFrictionCurve curve{0.4f, 1, 0.8f, 0.5f, 2};
  const struct {
    float slip, value;
  } cases[] = {{0, 0}, {0.2f, 1}, {-0.2f, 1}, {0.4f, 2}, {0.6f, 1.5f}, {0.8f, 1}, {5, 1}, {-5, 1}};
  for (const auto& c : cases) EXPECT_NEAR(curve.evaluate(c.slip), c.value, 1e-5f) << "slip " << c.slip;
  const WheelFrictionCurve flat{0, 1, 0, 0.7f, 1};  // no rising part
  EXPECT_FLOAT_EQ(flat.evaluate(0), 1);
  EXPECT_FLOAT_EQ(flat.evaluate(0.1f), 0.7f);
}

// A truck at rest yanked upward: while its wheels still touch, they only
// ever push. A suspension that pulled (its damper resisting the extension)
// would take more than gravity's share off the upward speed.
TEST(WheelCollider, SuspensionNeverPulls) {
  VehicleWorld w(1 / kFixedFrame);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  w.run(1);
  t.body->setVelocity(Vec3(0, 3, 0));
  int touching = 0;
  for (int i = 0; i < 10; ++i) {
    const float before = t.velocity().y;
    w.frame();
    EXPECT_GE(t.velocity().y, before - 9.81f * kFixedFrame - 1e-3f) << "step " << i;
    for (const auto& wheel : t.wheels) {
      WheelHit hit;
      if (!wheel->getGroundHit(hit)) continue;
      ++touching;
      EXPECT_GE(hit.force, 0);
    }
  }
  EXPECT_GT(touching, 0) << "the wheels left the ground at once: nothing was tested";
}

// The solver takes a body's gravity over from the world; a body that leaves
// the world and comes back must not fall under both for a step.
TEST(WheelCollider, GravityCountsOnceWhenTheBodyComesBack) {
  VehicleWorld w(1 / kFixedFrame);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  w.run(1);
  t.body->setEnabled(false);
  w.frame();
  t.body->setEnabled(true);
  // And out and back between two frames, which no step sees.
  w.frame();
  t.body->setEnabled(false);
  t.body->setEnabled(true);
  float dip = 0;
  for (int i = 0; i < 25; ++i) {
    w.frame();
    dip = std::max(dip, std::abs(t.velocity().y));
  }
  EXPECT_LT(dip, 0.01f);
  EXPECT_NEAR(t.position().y, rideHeight(TruckLayout{}), 0.002f);
}

// A brake far stronger than the grip locks the wheels at once and holds them
// at zero spin while the truck slides: never spun backwards by overshooting.
TEST(WheelCollider, BigBrakeLocksTheWheelWithoutOvershoot) {
  VehicleWorld w(1 / kFixedFrame);
  Truck t = w.truckAtRest(Vec3(0));
  t.controller->maxBrakeTorque = 1e6f;
  w.start();
  t.drive(0, 1);
  ASSERT_GE(w.runUntil([&] { return t.kmh() >= 30; }, 30), 0);
  t.drive(0, 0, 1);
  w.frame();
  w.frame();  // the brake reaches the wheels in the next fixed step
  const float v0 = t.speed();
  int sliding = 0;
  while (t.speed() > 0.5f && sliding < 500) {
    for (const auto& wheel : t.wheels) EXPECT_EQ(wheel->spin(), 0) << wheel->gameObject().name();
    w.frame();
    ++sliding;
  }
  EXPECT_LT(t.speed(), 0.5f);
  // Locked tyres slide on the curve's asymptote: about half of g here.
  const float decel = (v0 - t.speed()) / (sliding * kFixedFrame);
  EXPECT_NEAR(decel, 0.5f * 9.81f, 1.5f);
}

TEST(WheelCollider, RpmIsSpinInRevolutionsAMinuteAndFollowsTheRoad) {
  VehicleWorld w(1 / kFixedFrame);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  t.drive(0, 1);
  ASSERT_GE(w.runUntil([&] { return t.kmh() >= 20; }, 30), 0);
  t.drive(0, 0);
  w.run(1);
  for (const auto& wheel : t.wheels) {
    EXPECT_FLOAT_EQ(wheel->rpm(), wheel->spin() * 60 / (2 * 3.14159265f));
    // Rolling freely, the tyre's surface moves with the road.
    EXPECT_NEAR(wheel->spin() * wheel->radius, t.speed(), 0.02f * t.speed()) << wheel->gameObject().name();
  }
}

// In the air a wheel has only its own inertia: the motor spins it up by
// torque / inertia each step, a strong brake stops it dead (not backwards).
TEST(WheelCollider, InTheAirTheMotorSpinsAndTheBrakeStopsTheWheel) {
  VehicleWorld w(1 / kFixedFrame);
  const TruckLayout layout;
  Truck t = w.truck(Vec3(0, 500, 0), Quat(1, 0, 0, 0), layout);
  w.start();
  t.drive(0, 0.5f);
  w.run(0.2);
  WheelCollider& rear = *t.wheels[2];
  ASSERT_FALSE(rear.isGrounded());
  const float inertia = 0.5f * layout.wheelMass * layout.wheelRadius * layout.wheelRadius;
  const float before = rear.spin();
  w.frame();
  const float torque = 0.5f * layout.maxMotorTorque;
  const float damped = (before + torque / inertia * kFixedFrame) / (1 + rear.wheelDampingRate * kFixedFrame / inertia);
  EXPECT_NEAR(rear.spin(), damped, 1e-3f);
  EXPECT_EQ(t.wheels[0]->spin(), 0) << "an undriven wheel spun";
  t.controller->maxBrakeTorque = 1e5f;
  t.drive(0, 0, 1);
  w.frame();
  w.frame();
  EXPECT_EQ(rear.spin(), 0);
}

// The ray from the mount skips the truck's own body, triggers and the
// ignore-raycast layer: with such boxes between the wheels and the ground,
// the truck rests as high as without them.
TEST(WheelCollider, RaySkipsItsOwnBodyTriggersAndTheIgnoreRaycastLayer) {
  VehicleWorld w(60);
  GameObject* trigger = w.box("Trigger", Vec3(0, 0.2f, 1.8f), Vec3(4, 0.2f, 1));
  trigger->getComponent<BoxCollider>()->setIsTrigger(true);
  GameObject* ignored = w.box("Ignored", Vec3(0, 0.2f, -1.8f), Vec3(4, 0.2f, 1));
  ignored->setLayer(layers::IgnoreRaycast);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  w.run(2);
  EXPECT_NEAR(t.position().y, rideHeight(TruckLayout{}), 0.01f);
  for (const auto& wheel : t.wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->getGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground") << wheel->gameObject().name();
    EXPECT_NEAR(wheel->compression(), 0.5f, 0.02f);
  }
}

// Ground boxes side by side: the wheels roll over the seam (where Bullet's
// ray would find the boxes' rounded edges) without a bump.
TEST(WheelCollider, RollsOverTheSeamBetweenTwoBoxesWithoutABump) {
  VehicleWorld w(1 / kFixedFrame);
  Truck t = w.truckAtRest(Vec3(0, 0, -20));
  w.start();
  w.run(0.5);
  t.body->setVelocity(Vec3(0, 0, 5));
  float bump = 0;
  while (t.position().z < 10) {
    w.frame();
    bump = std::max(bump, std::abs(t.velocity().y));
    for (const auto& wheel : t.wheels) ASSERT_NEAR(wheel->compression(), 0.5f, 0.03f) << "z " << t.position().z;
  }
  EXPECT_LT(bump, 0.005f);
}

TEST(WheelCollider, WorldPoseHasTheTravelTheSteerAndTheSpin) {
  VehicleWorld w(60);
  Truck t = w.truckAtRest(Vec3(0), 90);
  w.start();
  w.run(1);
  WheelCollider& front = *t.wheels[0];
  Vec3 position;
  Quat rotation;
  front.getWorldPose(position, rotation);
  const TruckLayout layout;
  EXPECT_NEAR(position.y, layout.wheelRadius, 0.01f) << "the wheel's centre sits one radius over the ground";
  const Vec3 mount = front.gameObject().position();
  EXPECT_NEAR(glm::length(Vec2(position.x - mount.x, position.z - mount.z)), 0, 1e-4f);

  t.drive(-1, 0);  // full lock left: the steer angle turns the wheel about its up axis
  w.run(1);
  front.getWorldPose(position, rotation);
  const Vec3 ahead = rotation * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 90 - layout.maxSteerAngle, 0.5f);

  // Rolling turns the wheel about its axle.
  t.drive(0, 0.3f);
  w.run(0.5);
  front.getWorldPose(position, rotation);
  const Vec3 up = rotation * Vec3(0, 1, 0);
  EXPECT_LT(up.y, 0.999f) << "no spin in the pose";
  EXPECT_NEAR(glm::dot(rotation * Vec3(1, 0, 0), front.gameObject().right()), 1, 1e-3f) << "the axle moved";
}

TEST(WheelCollider, WithoutARigidBodyItSaysSoAndDoesNothing) {
  VehicleWorld w(60);
  GameObject* loose = w.object("Loose");
  loose->setPosition(Vec3(0, 0.3f, 0));
  auto* wheel = loose->addComponent<WheelCollider>();
  w.start();
  w.run(0.5);
  EXPECT_EQ(Log::count("WheelCollider Loose: no rigid body"), 1);
  EXPECT_FALSE(wheel->isGrounded());
}

TEST(WheelCollider, NonFiniteInputsAreRefusedWithOneLineEach) {
  VehicleWorld w(60);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  WheelCollider& wheel = *t.wheels[0];
  wheel.setMotorTorque(100);
  wheel.setBrakeTorque(200);
  wheel.setSteerAngle(10);
  Log::clear();
  wheel.setMotorTorque(std::nanf(""));
  wheel.setBrakeTorque(kInfinity);
  wheel.setSteerAngle(-kInfinity);
  EXPECT_EQ(wheel.motorTorque(), 100);
  EXPECT_EQ(wheel.brakeTorque(), 200);
  EXPECT_EQ(wheel.steerAngle(), 10);
  EXPECT_EQ(Log::count("refused (not finite)"), 3);
  EXPECT_TRUE(Log::contains("motorTorque"));
  wheel.setBrakeTorque(-5);
  EXPECT_EQ(wheel.brakeTorque(), 0) << "a brake only holds";
}

// A scene that gives a wheel no size or no travel is refused at the field's
// place in the file.
TEST(WheelCollider, SceneWithoutRadiusOrTravelIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("dc_wheels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "assets.json") << "{}";
  std::ofstream(dir / "scenes/build.json") << R"({"scenes": [{"name": "Test", "file": "test.json"}]})";
  const struct {
    const char* fields;
    const char* field;
  } cases[] = {{R"({"radius": 0})", "radius"},
               {R"({"radius": -1})", "radius"},
               {R"({"suspensionDistance": 0})", "suspensionDistance"}};
  const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    std::ofstream(dir / "scenes/test.json")
        << R"({"objects": [{"name": "Truck", "components": [{"type": "Rigidbody"}], "children": [)"
        << R"({"name": "Wheel", "components": [{"type": "WheelCollider", "fields": )" << c.fields << "}]}]}]}";
    SceneLoader loader(dir, &assets);
    loader.loadBuildList();
    try {
      loader.loadScene(*loader.entry(0));
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.where, std::string("/objects/0/children/0/components/0/fields/") + c.field);
      EXPECT_NE(e.why.find("expected a number from 0.001"), std::string::npos) << e.why;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dc::test
