#pragma once
// The garbage truck's driving figures, measured and checked one way on any
// truck a test can drive: acceleration, top speed, braking, rest, the ramp,
// full lock, the turning circle and a building, at 30, 60 and 144 frames per
// second. A test supplies its truck through TruckDriver; the routines here
// drive it and read it only through that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace dc::test {

inline constexpr double kFigureFrameRates[] = {30, 60, 144};
// "60fps": the name of a test run at one of them.
inline std::string frameRateName(const ::testing::TestParamInfo<double>& info) {
  return std::to_string(static_cast<int>(info.param)) + "fps";
}

// Degrees from upright.
inline float tiltDegrees(const GameObject& g) { return glm::degrees(std::acos(std::clamp(g.up().y, -1.0f, 1.0f))); }
// Degrees of heading, clockwise from +z seen from above.
inline float headingDegrees(const GameObject& g) {
  const Vec3 f = g.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Where a truck is put down, before its first frame.
enum class TruckSite {
  Lane,      // at rest on flat open ground, facing +z
  Ramp,      // parked on a slope's surface, facing up it
  Building,  // on flat ground facing +z, a building's face across the way far enough ahead to reach 40 km/h
};

struct TruckControls {
  float steer = 0;      // -1 left .. 1 right
  float throttle = 0;   // 0 .. 1
  float brake = 0;      // 0 .. 1
  float handbrake = 0;  // 0 .. 1
};

// A truck in a world of its own, stepped at a fixed frame rate.
class TruckDriver {
 public:
  virtual ~TruckDriver() = default;

  virtual double frameTime() const = 0;
  virtual void frame() = 0;
  virtual void drive(const TruckControls& controls) = 0;
  virtual const Rigidbody& body() const = 0;
  // Metres a second along the truck's heading.
  virtual float speed() const = 0;
  // The world z the truck's front reaches, at the point the side measures
  // its walls from.
  virtual float nose() const = 0;
  // The world z of the building's face, on the building site.
  virtual float buildingFace() const = 0;
  // The body point (local) whose sideways slide is watched at full lock;
  // none where the side does not watch it.
  virtual std::optional<Vec3> slipPoint() const { return std::nullopt; }

  // Whole frames for `seconds` of simulated time.
  void run(double seconds) {
    for (long i = std::lround(seconds / frameTime()); i > 0; --i) frame();
  }
  // Frames until `done` holds or `limit` seconds pass; the time it took, or -1.
  template <class F>
  double runUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += frameTime()) {
      if (done()) return t;
      frame();
    }
    return done() ? limit : -1;
  }

  float kmh() const { return speed() * 3.6f; }
  const GameObject& object() const { return body().gameObject(); }
  Vec3 position() const { return object().position(); }
};

using TruckMaker = std::function<std::unique_ptr<TruckDriver>(double fps, TruckSite site)>;

// What holds a truck on the ramp: the foot brake on every wheel, or the
// handbrake on the rear ones, as a player parks it.
enum class RampHold { Brake, Handbrake };

struct Figures {
  double timeTo30 = -1;      // s, full throttle from rest
  float topSpeed = 0;        // km/h, the most in 60 s of full throttle
  float brakeDistance = -1;  // m, full brake from 40 km/h to a stop
  float restSpeed = 1;       // m/s, 2 s after being put down with no input
  float restJitter = 1;      // m/s, the most in the 3 s after that
  float rampCreep = 1;       // m moved in 10 s held on the ramp
  float lockTilt = 90;       // degrees from upright, the most at full lock from 30 km/h
  float lockTurn = 0;        // degrees of heading turned to the right in 8 s of that
  float lockSideSlip = 1;    // sideways over forward speed at the slip point, the most
  float circle = 0;          // m across the path at full lock at walking pace
  float wallKmh = 0;         // km/h half a metre before the building
  float wallRise = 1;        // m the truck rose driving into the building at 40 km/h
  float wallOvershoot = 1;   // m the nose went past the building's face, the most
  float wallRestsAt = 1;     // m past the face 3 s after the hit
  float wallSpeed = 1;       // m/s, then
};

namespace figures {

inline void accelerate(TruckDriver& t, Figures& f) {
  t.run(0.5);
  t.drive({.throttle = 1});
  f.timeTo30 = t.runUntil([&] { return t.kmh() >= 30; }, 20);
  for (double s = 0; s < 60; s += t.frameTime()) {
    t.frame();
    f.topSpeed = std::max(f.topSpeed, t.kmh());
  }
}

inline void brake(TruckDriver& t, Figures& f) {
  t.run(0.5);
  t.drive({.throttle = 1});
  if (t.runUntil([&] { return t.kmh() >= 40; }, 40) < 0) return;
  const Vec3 from = t.position();
  t.drive({.brake = 1});
  if (t.runUntil([&] { return t.speed() < 0.05f; }, 20) < 0) return;
  f.brakeDistance = glm::length(Vec2(t.position().x - from.x, t.position().z - from.z));
}

inline void rest(TruckDriver& t, Figures& f) {
  t.run(2);
  f.restSpeed = glm::length(t.body().velocity());
  f.restJitter = 0;
  for (double s = 0; s < 3; s += t.frameTime()) {
    t.frame();
    f.restJitter = std::max(f.restJitter, glm::length(t.body().velocity()));
  }
}

inline void ramp(TruckDriver& t, RampHold hold, Figures& f) {
  t.drive(hold == RampHold::Handbrake ? TruckControls{.handbrake = 1} : TruckControls{.brake = 1});
  t.run(1);
  const Vec3 from = t.position();
  t.run(10);
  f.rampCreep = glm::length(t.position() - from);
}

inline float sideSlip(const TruckDriver& t, Vec3 point) {
  const Vec3 v = t.body().getPointVelocity(t.object().transformPoint(point));
  const float ahead = glm::dot(v, t.object().forward()), side = glm::dot(v, t.object().right());
  return ahead > 1 ? std::abs(side) / ahead : 0;
}

// Full lock to the right.
inline void fullLock(TruckDriver& t, Figures& f) {
  t.run(0.5);
  t.drive({.throttle = 1});
  if (t.runUntil([&] { return t.kmh() >= 30; }, 30) < 0) return;
  t.drive({.steer = 1});
  const std::optional<Vec3> slipPoint = t.slipPoint();
  f.lockTilt = 0;
  if (slipPoint) f.lockSideSlip = 0;
  float turned = 0, last = headingDegrees(t.object());
  for (double s = 0; s < 8; s += t.frameTime()) {
    t.frame();
    f.lockTilt = std::max(f.lockTilt, tiltDegrees(t.object()));
    if (slipPoint) f.lockSideSlip = std::max(f.lockSideSlip, sideSlip(t, *slipPoint));
    const float now = headingDegrees(t.object());
    float d = now - last;
    d -= 360 * std::round(d / 360);
    turned += d;
    last = now;
  }
  f.lockTurn = turned;
}

inline void turningCircle(TruckDriver& t, Figures& f) {
  // Walking pace: about 5 km/h, held by the throttle.
  const auto hold = [&] { t.drive({.steer = 1, .throttle = std::clamp((1.4f - t.speed()) * 2, 0.0f, 1.0f)}); };
  for (double s = 0; s < 8; s += t.frameTime()) {
    hold();
    t.frame();
  }
  Vec2 lo(1e9f), hi(-1e9f);
  for (double s = 0; s < 45; s += t.frameTime()) {
    hold();
    t.frame();
    const Vec2 p(t.position().x, t.position().z);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  f.circle = std::max(hi.x - lo.x, hi.y - lo.y);
}

// Up to 40 km/h toward the building, then held there with the throttle until
// the truck is stopped by the building.
inline void building(TruckDriver& t, Figures& f) {
  const float face = t.buildingFace();
  t.run(0.5);
  const float y0 = t.position().y;
  const auto hold = [&] { t.drive({.throttle = std::clamp((40 - t.kmh()) / 4, 0.0f, 1.0f)}); };
  t.drive({.throttle = 1});
  if (t.runUntil([&] { return t.kmh() >= 40; }, 30) < 0) return;
  const double reached = t.runUntil(
      [&] {
        hold();
        return t.nose() > face - 0.5f;
      },
      30);
  if (reached < 0) return;
  f.wallKmh = t.kmh();
  f.wallRise = f.wallOvershoot = -1e9f;
  for (double s = 0; s < 3; s += t.frameTime()) {
    hold();
    t.frame();
    f.wallRise = std::max(f.wallRise, t.position().y - y0);
    f.wallOvershoot = std::max(f.wallOvershoot, t.nose() - face);
  }
  f.wallSpeed = glm::length(t.body().velocity());
  f.wallRestsAt = t.nose() - face;
}

}  // namespace figures

// Each figure from a truck of its own, put down where the figure wants it.
inline Figures measureFigures(const TruckMaker& make, double fps, RampHold rampHold) {
  Figures f;
  figures::accelerate(*make(fps, TruckSite::Lane), f);
  figures::brake(*make(fps, TruckSite::Lane), f);
  figures::rest(*make(fps, TruckSite::Lane), f);
  figures::ramp(*make(fps, TruckSite::Ramp), rampHold, f);
  figures::fullLock(*make(fps, TruckSite::Lane), f);
  figures::turningCircle(*make(fps, TruckSite::Lane), f);
  figures::building(*make(fps, TruckSite::Building), f);
  return f;
}

// One truck's figures, measured once a frame rate and kept for the program's life.
class FigureBook {
 public:
  FigureBook(TruckMaker make, RampHold rampHold) : make_(std::move(make)), rampHold_(rampHold) {}

  const Figures& at(double fps) {
    auto [it, fresh] = done_.try_emplace(fps);
    if (fresh) it->second = measureFigures(make_, fps, rampHold_);
    return it->second;
  }

 private:
  TruckMaker make_;
  RampHold rampHold_;
  std::map<double, Figures> done_;
};

// The limits every garbage truck meets at any one frame rate.
inline void expectTruckFigures(const Figures& f) {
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
  EXPECT_GT(f.lockTurn, 90) << "does not turn right at full lock";
  EXPECT_GE(f.circle, 8);
  EXPECT_LE(f.circle, 16);
  EXPECT_GT(f.wallKmh, 36) << "slower than 40 km/h at the building";
  EXPECT_LT(f.wallRise, 0.5f);
  // Contacts are found once a step: the nose may dip into the wall by up to
  // one step's travel (0.22 m at 40 km/h) before it is pushed back out.
  EXPECT_LT(f.wallOvershoot, 0.25f) << "went into the building";
  EXPECT_LT(f.wallRestsAt, 0.05f) << "stays in the building";
  EXPECT_LT(f.wallSpeed, 0.5f) << "did not stop at the building";
}

// Five figures agree across the frame rates: the spread of each is within
// 5 % of its smallest value, so each rate is within 5 % of every other.
inline void expectFiguresAgreeAcrossFrameRates(FigureBook& book) {
  struct Figure {
    const char* name;
    double (*read)(const Figures&);
  } const table[] = {
      {"time to 30 km/h", [](const Figures& f) { return f.timeTo30; }},
      {"top speed", [](const Figures& f) { return double(f.topSpeed); }},
      {"braking distance", [](const Figures& f) { return double(f.brakeDistance); }},
      {"turn at full lock", [](const Figures& f) { return double(f.lockTurn); }},
      {"turning circle", [](const Figures& f) { return double(f.circle); }},
  };
  for (const Figure& fig : table) {
    double lo = 1e9, hi = -1e9;
    for (double fps : kFigureFrameRates) {
      const double v = fig.read(book.at(fps));
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_GT(lo, 0) << fig.name;
    EXPECT_LE(hi - lo, 0.05 * lo) << fig.name << ": " << lo << " .. " << hi;
  }
}

}  // namespace dc::test
