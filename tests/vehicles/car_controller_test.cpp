// The car controller: automatic gearbox, engine rpm, reverse, steering,
// wanted rpm and boost, on a small four-wheeled car.
#include "platform/vehicles/car_controller.h"

#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

// Drives a small rear-driven car through the controller's inputs and checks what it reports back.
// SetUp builds the car from a body, a shell box and four wheel colliders, starts the world and
// lets the springs settle, so a test begins with the car at rest. The test then sets a touch field
// or wantedRpm, steps frames and reads the gear, rpm, speed, steering or boost. Car keeps
// references to the parts, so the reported engine rpm can be checked against one worked out from
// the wheels.
struct Car {
  Ref<GameObject> root;
  Ref<Rigidbody> body;
  Ref<CarController> controller;
  Ref<WheelCollider> wheels[4];  // front left, front right, rear left, rear right

  CarController& cc() const { return *controller; }
  // Engine rpm from the driven wheels in the current gear, as the HUD would work it out.
  float rpmFromWheels() const {
    const CarController& c = *controller;
    // Gears count from 1 and gearRatios from 0, so gear 1 reads entry 0. Reverse is gear -1 and
    // has its own ratio outside that list.
    const float ratio =
        c.currentGear() > 0 ? c.gearRatios[c.currentGear() - 1] * c.finalDrive : c.reverseRatio * c.finalDrive;
    // Wheel rpm is signed, so abs keeps the result positive in reverse: -100 and -110 at a ratio
    // of 10 give 1050.
    return std::abs(wheels[2]->rpm() + wheels[3]->rpm()) / 2 * ratio;
  }
};

struct CarControllerTest : ::testing::Test {
  VehicleWorld world{50};  // one fixed step a frame
  Car car;

  void SetUp() override {
    const float radius = 0.35f, travel = 0.2f;
    GameObject* root = world.object("Car");
    // 0.35 + 0.1 = 0.45 m: the wheels touch the ground with the springs at their 0.5 target, so
    // the car barely moves when the world starts.
    root->setPosition(Vec3(0, radius + travel * 0.5f, 0));
    auto* rb = root->addComponent<Rigidbody>();
    rb->setMass(1200);
    GameObject* shell = world.object("Shell", root);
    shell->setLocalPosition(Vec3(0, 0.6f, 0));
    shell->addComponent<BoxCollider>()->setSize(Vec3(1.8f, 1.0f, 4.2f));
    auto* cc = root->addComponent<CarController>();
    cc->maxEngineTorque = 150;
    cc->centerOfMass = Vec3(0, 0.1f, 0);
    const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = world.object(names[i], root);
      w->setLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f));
      auto* wc = w->addComponent<WheelCollider>();
      wc->radius = radius;
      wc->suspensionDistance = travel;
      wc->suspensionSpring = JointSpring{30000, 3500, 0.5f};
      CarController::Wheel entry;
      entry.collider = wc;
      entry.steer = i < 2;
      entry.drive = i >= 2;
      cc->wheels.push_back(entry);
      car.wheels[i] = wc;
    }
    car.root = root;
    car.body = rb;
    car.controller = cc;
    world.start();
    world.run(0.5);
  }
};

TEST_F(CarControllerTest, ShiftsUpUnderFullThrottleAndDownAsItSlows) {
  CarController& cc = car.cc();
  EXPECT_EQ(cc.currentGear(), 1);
  EXPECT_FLOAT_EQ(cc.engineRpm(), cc.idleRpm) << "at rest the engine idles";
  cc.touchThrottle = 1;
  int gear = 1, top = 1, steady = 0;
  for (int i = 0; i < 1500; ++i) {
    world.frame();
    ASSERT_GE(cc.currentGear(), gear) << "shifted down under full throttle";
    ASSERT_LE(cc.currentGear(), gear + 1) << "skipped a gear";
    // Zero on the frame that shifts, so the rpm comparison below resumes on the third frame after
    // a shift.
    steady = cc.currentGear() == gear ? steady + 1 : 0;
    gear = cc.currentGear();
    top = std::max(top, gear);
    ASSERT_GE(cc.engineRpm(), cc.idleRpm);
    ASSERT_LE(cc.engineRpm(), cc.shiftUpRpm * 1.1f) << "held a gear past the shift point";
    // The reading is from the fixed step's start, the wheels have run one step
    // since: away from a shift, that is the same rpm.
    if (steady > 2 && cc.engineRpm() > cc.idleRpm) {
      ASSERT_NEAR(cc.engineRpm(), car.rpmFromWheels(), 50 + 0.02f * cc.engineRpm()) << "gear " << gear;
    }
  }
  EXPECT_GE(top, 3);
  EXPECT_NEAR(cc.speed(), std::abs(cc.signedSpeed()) * 3.6f, 1e-3f);

  cc.touchThrottle = -1;  // brakes while rolling forward
  // Ending at 0.6 m/s keeps the same negative throttle from going on to select reverse, which
  // would break the gear 1 check below.
  for (int i = 0; i < 1500 && cc.signedSpeed() > 0.6f; ++i) {
    world.frame();
    ASSERT_LE(cc.currentGear(), gear) << "shifted up while braking";
    gear = cc.currentGear();
  }
  EXPECT_EQ(cc.currentGear(), 1);
}

TEST_F(CarControllerTest, NegativeThrottleAtRestReversesAndPositiveBringsItBack) {
  CarController& cc = car.cc();
  cc.touchThrottle = -1;
  world.run(3);
  EXPECT_EQ(cc.currentGear(), -1);
  EXPECT_LT(cc.signedSpeed(), -1);
  cc.touchThrottle = 1;  // brakes the backward roll first, then drives on
  world.frame();
  EXPECT_EQ(cc.currentGear(), -1);
  world.run(6);
  EXPECT_GE(cc.currentGear(), 1);
  EXPECT_GT(cc.signedSpeed(), 1);
}

TEST_F(CarControllerTest, SteeringMovesTowardTheTouchValueAtItsSpeed) {
  CarController& cc = car.cc();
  cc.touchSteering = 1;
  world.run(0.1);
  EXPECT_NEAR(cc.steering(), cc.steeringSpeed * 0.1f, 1e-3f);
  world.run(1);
  EXPECT_FLOAT_EQ(cc.steering(), 1);
  world.frame();
  EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle(), cc.maxSteerAngle);
  EXPECT_EQ(car.wheels[2]->steerAngle(), 0) << "a rear wheel steered";
  cc.touchSteering = -0.5f;
  // From 1 to -0.5 is a move of 1.5 in one second, so this needs a steeringSpeed of at least 1.5.
  world.run(1);
  EXPECT_FLOAT_EQ(cc.steering(), -0.5f);
}

TEST_F(CarControllerTest, WantedRpmHoldsTheEngine) {
  CarController& cc = car.cc();
  cc.wantedRpm = 300;
  cc.touchThrottle = 1;
  world.run(3);
  EXPECT_FLOAT_EQ(cc.engineRpm(), 300);
  EXPECT_LE(car.rpmFromWheels(), 300 + 50) << "the engine ran past the rpm it holds";
  // Zero lifts the hold; the throttle is still at 1 from above.
  cc.wantedRpm = 0;
  world.run(3);
  EXPECT_GT(cc.speed(), 10) << "free of the governor it drives";
}

TEST_F(CarControllerTest, BoostGrowsWhileHeldUpToAHundredAndFallsAfter) {
  CarController& cc = car.cc();
  cc.touchBoost = true;
  world.run(2);
  EXPECT_NEAR(cc.boost(), 50, 1);
  // Two seconds gave about 50, so four more at that rate would reach 150 if nothing capped it.
  world.run(4);
  EXPECT_FLOAT_EQ(cc.boost(), 100);
  cc.touchBoost = false;
  world.run(3);
  EXPECT_FLOAT_EQ(cc.boost(), 0);
}

}  // namespace
}  // namespace dc::test
