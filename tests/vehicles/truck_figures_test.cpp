// The garbage truck's driving figures, at 30, 60 and 144 frames per second:
// acceleration, top speed, braking, rest, the ramp, full lock and a wall.
#include <algorithm>
#include <map>

#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

struct Figures {
  double timeTo30 = -1;      // s, full throttle from rest
  float topSpeed = 0;        // km/h, the most in 60 s of full throttle
  float brakeDistance = -1;  // m, full brake from 40 km/h to a stop
  float restSpeed = 1;       // m/s, 2 s after being put down with no input
  float restJitter = 1;      // m/s, the most in the 3 s after that
  float rampCreep = 1;       // m moved in 10 s braked on the ramp
  float lockTilt = 90;       // degrees from upright, the most at full lock from 30 km/h
  float lockTurn = 0;        // degrees of heading turned in 8 s of that
  float lockSideSlip = 1;    // sideways over forward speed at the rear axle, the most
  float circle = 0;          // m across the path at full lock at walking pace
  float wallRise = 1;        // m the truck rose driving into a wall at 40 km/h
  float wallOvershoot = 1;   // m the truck's nose went past the wall's face, the most
  float wallGap = -1;        // m from the wall's face to the nose, 3 s after hitting it
  float wallSpeed = 1;       // m/s, then
};

float tiltDegrees(const GameObject& g) { return glm::degrees(std::acos(std::clamp(g.up().y, -1.0f, 1.0f))); }

float headingDegrees(const GameObject& g) {
  const Vec3 f = g.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

void accelerate(double fps, Figures& f) {
  VehicleWorld w(fps);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  w.run(0.5);
  t.drive(0, 1);
  f.timeTo30 = w.runUntil([&] { return t.kmh() >= 30; }, 20);
  for (double s = 0; s < 60; s += w.frameTime()) {
    w.frame();
    f.topSpeed = std::max(f.topSpeed, t.kmh());
  }
}

void brake(double fps, Figures& f) {
  VehicleWorld w(fps);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  t.drive(0, 1);
  if (w.runUntil([&] { return t.kmh() >= 40; }, 40) < 0) return;
  const Vec3 from = t.position();
  t.drive(0, 0, 1);
  if (w.runUntil([&] { return t.speed() < 0.05f; }, 20) < 0) return;
  f.brakeDistance = glm::length(Vec2(t.position().x - from.x, t.position().z - from.z));
}

void rest(double fps, Figures& f) {
  VehicleWorld w(fps);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  w.run(2);
  f.restSpeed = glm::length(t.velocity());
  f.restJitter = 0;
  for (double s = 0; s < 3; s += w.frameTime()) {
    w.frame();
    f.restJitter = std::max(f.restJitter, glm::length(t.velocity()));
  }
}

void ramp(double fps, Figures& f) {
  VehicleWorld w(fps);
  w.ramp();
  const TruckSpec spec;
  Vec3 position;
  Quat rotation;
  VehicleWorld::onRamp(spec, position, rotation);
  Truck t = w.truck(position, rotation, spec);
  t.drive(0, 0, 1);
  w.start();
  w.run(1);
  const Vec3 from = t.position();
  w.run(10);
  f.rampCreep = glm::length(t.position() - from);
}

void fullLock(double fps, Figures& f) {
  VehicleWorld w(fps);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  t.drive(0, 1);
  if (w.runUntil([&] { return t.kmh() >= 30; }, 30) < 0) return;
  t.drive(1, 0);
  f.lockTilt = 0;
  f.lockSideSlip = 0;
  const float heading = headingDegrees(t.object());
  float turned = 0, last = heading;
  for (double s = 0; s < 8; s += w.frameTime()) {
    w.frame();
    f.lockTilt = std::max(f.lockTilt, tiltDegrees(t.object()));
    const Vec3 v = t.body->getPointVelocity(t.object().transformPoint(Vec3(0, 0, -TruckSpec{}.halfWheelbase)));
    const float ahead = glm::dot(v, t.object().forward()), side = glm::dot(v, t.object().right());
    if (ahead > 1) f.lockSideSlip = std::max(f.lockSideSlip, std::abs(side) / ahead);
    const float now = headingDegrees(t.object());
    float d = now - last;
    d -= 360 * std::round(d / 360);
    turned += d;
    last = now;
  }
  f.lockTurn = turned;
}

void turningCircle(double fps, Figures& f) {
  VehicleWorld w(fps);
  Truck t = w.truckAtRest(Vec3(0));
  w.start();
  // Walking pace: about 5 km/h, held by the throttle.
  const auto hold = [&] { t.drive(1, std::clamp((1.4f - t.speed()) * 2, 0.0f, 1.0f)); };
  for (double s = 0; s < 8; s += w.frameTime()) {
    hold();
    w.frame();
  }
  Vec2 lo(1e9f), hi(-1e9f);
  for (double s = 0; s < 45; s += w.frameTime()) {
    hold();
    w.frame();
    const Vec2 p(t.position().x, t.position().z);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  f.circle = std::max(hi.x - lo.x, hi.y - lo.y);
}

void wall(double fps, Figures& f) {
  VehicleWorld w(fps);
  const TruckSpec spec;
  const float face = 30;
  w.box("Wall", Vec3(0, 2, face + 0.5f), Vec3(20, 4, 1));
  Truck t = w.truckAtRest(Vec3(0), 0, spec);
  w.start();
  w.run(0.2);
  const float y0 = t.position().y;
  t.body->setVelocity(t.object().forward() * (40 / kKmh));
  t.drive(0, 1);
  f.wallRise = 0;
  f.wallOvershoot = -1e9f;
  const float nose = spec.bodyCenter.z + spec.bodySize.z / 2;
  w.runUntil([&] { return t.position().z + nose > face - 0.5f; }, 10);
  for (double s = 0; s < 3; s += w.frameTime()) {
    w.frame();
    f.wallRise = std::max(f.wallRise, t.position().y - y0);
    f.wallOvershoot = std::max(f.wallOvershoot, t.position().z + nose - face);
  }
  f.wallGap = face - (t.position().z + nose);
  f.wallSpeed = glm::length(t.velocity());
}

const Figures& figuresAt(double fps) {
  static std::map<double, Figures> done;
  auto [it, fresh] = done.try_emplace(fps);
  if (fresh) {
    Figures& f = it->second;
    accelerate(fps, f);
    brake(fps, f);
    rest(fps, f);
    ramp(fps, f);
    fullLock(fps, f);
    turningCircle(fps, f);
    wall(fps, f);
  }
  return it->second;
}

class TruckFigures : public ::testing::TestWithParam<double> {};

TEST_P(TruckFigures, HoldAtThisFrameRate) {
  const Figures& f = figuresAt(GetParam());
  std::printf(
      "t30 %.2f top %.1f brake %.2f rest %.5f jitter %.5f creep %.5f tilt %.2f turn %.1f slip %.3f circle %.2f rise "
      "%.3f over %.3f gap %.3f wallv %.3f\n",
      f.timeTo30, f.topSpeed, f.brakeDistance, f.restSpeed, f.restJitter, f.rampCreep, f.lockTilt, f.lockTurn,
      f.lockSideSlip, f.circle, f.wallRise, f.wallOvershoot, f.wallGap, f.wallSpeed);
  EXPECT_GE(f.timeTo30, 3);
  EXPECT_LE(f.timeTo30, 8);
  EXPECT_GE(f.topSpeed, 50);
  EXPECT_LE(f.topSpeed, 80);
  EXPECT_GT(f.brakeDistance, 0);
  EXPECT_LE(f.brakeDistance, 25);
  EXPECT_LT(f.restSpeed, 0.01f);
  EXPECT_LT(f.restJitter, 0.001f);
  EXPECT_LT(f.rampCreep, 0.01f);
  EXPECT_LT(f.lockTilt, 15) << "rolls over at full lock";
  EXPECT_GT(f.lockTurn, 90) << "does not turn at full lock";
  EXPECT_LT(f.lockSideSlip, 0.5f) << "slides at full lock";
  EXPECT_GE(f.circle, 8);
  EXPECT_LE(f.circle, 16);
  EXPECT_LT(f.wallRise, 0.5f);
  EXPECT_LT(f.wallOvershoot, 0.5f) << "went into the wall";
  EXPECT_GT(f.wallGap, -0.05f) << "stuck in the wall";
  EXPECT_LT(f.wallSpeed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TruckFigures, ::testing::Values(30.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

TEST(TruckFiguresAcrossFrameRates, AgreeWithinFivePercent) {
  const Figures& ref = figuresAt(60);
  for (double fps : {30.0, 144.0}) {
    SCOPED_TRACE(fps);
    const Figures& f = figuresAt(fps);
    EXPECT_NEAR(f.timeTo30, ref.timeTo30, 0.05 * ref.timeTo30);
    EXPECT_NEAR(f.topSpeed, ref.topSpeed, 0.05f * ref.topSpeed);
    EXPECT_NEAR(f.brakeDistance, ref.brakeDistance, 0.05f * ref.brakeDistance);
    EXPECT_NEAR(f.lockTurn, ref.lockTurn, 0.05f * ref.lockTurn);
    EXPECT_NEAR(f.circle, ref.circle, 0.05f * ref.circle);
  }
}

}  // namespace
}  // namespace dc::test
