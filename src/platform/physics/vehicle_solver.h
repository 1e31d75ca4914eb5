#pragma once
// The wheels of the physics world: one VehicleSolver per rigid body that has
// wheel colliders, run in the world's pre-step, before Bullet integrates the
// body and solves its contacts. Runtime-only, like physics_world.h: the world,
// the wheel collider and tools include it; game code never does.
//
// One step of a solver:
//   1. gravity's impulse goes into the body's velocity first, so the wheels'
//      friction sees it (a braked vehicle holds on a slope); the world
//      leaves gravity to the solver for a body with wheels;
//   2. each wheel casts a ray from its mount down the suspension, skipping
//      its own body, triggers and the ignore-raycast layer;
//   3. a spring-damper suspension pushes (never pulls) along the ground
//      normal; the spring is preloaded with the wheel's share of the weight,
//      so a resting wheel sits at the spring's target position;
//   4. motor torque and damping change each wheel's spin; then a few sweeps
//      of bounded impulses couple spin, brake and the body: longitudinal
//      friction against the wheel's slip (the forward curve), the brake as a
//      bounded impulse that can lock the wheel, lateral friction (the
//      sideways curve), all inside the friction ellipse. Below a small speed
//      a contact holds its point on the ground instead (static friction), so
//      a vehicle at rest neither creeps nor jitters;
//   5. gravity's impulse, and each wheel's total impulse at its contact
//      point, go to the body (the opposite to a dynamic ground body).
//
// The body's velocity is copied into the solver and the sweeps work on the
// copy; the world sees one impulse per wheel. Nothing allocates per step.
// The world runs its wheel system (VehicleSolvers, installed as the world's
// wheel-system factory when the program starts) in every pre-step.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace dc {

class PhysicsWorld;
class Rigidbody;
class WheelCollider;

class VehicleSolver {
 public:
  static constexpr int kSweeps = 4;
  // Contacts slower than this (m/s) hold their point on the ground.
  static constexpr float kStaticSpeed = 0.15f;
  // The slip curves divide by the rolling speed, but never by less than this (m/s).
  static constexpr float kMinSlipSpeed = 1.0f;

  explicit VehicleSolver(Rigidbody& body);
  ~VehicleSolver();
  VehicleSolver(const VehicleSolver&) = delete;
  VehicleSolver& operator=(const VehicleSolver&) = delete;

  Rigidbody* body() const noexcept { return body_.get(); }
  void add(WheelCollider& wheel);
  // Returns whether the wheel was one of this solver's.
  bool remove(const WheelCollider& wheel);
  bool empty() const noexcept;
  std::size_t wheelCount() const noexcept;

  // One pre-step of `dt` seconds for every wheel of the body.
  void step(PhysicsWorld& world, float dt);
  // Takes the body's gravity over from the world, if the body is in it.
  void claimGravity(PhysicsWorld& world);
  // The body was put back at rest: every wheel stops and lets go of the
  // ground points it held.
  void putBack();

 private:
  struct Wheel;
  struct BodyState;

  void computeSprungMasses(const BodyState& b);
  void sense(PhysicsWorld& world, Wheel& w, const BodyState& b, float dt);
  void solveSweep(Wheel& w, BodyState& b) const;
  void finish(PhysicsWorld& world, Wheel& w, BodyState& b, float dt);

  Ref<Rigidbody> body_;
  std::vector<Wheel> wheels_;
};

// Every vehicle solver of one world, in the order their first wheel arrived:
// the world's wheel system.
class VehicleSolvers final : public WheelSystem {
 public:
  explicit VehicleSolvers(PhysicsWorld& world);
  ~VehicleSolvers() override;

  // The wheel joins its rigid body's solver (made on first use). A wheel
  // with no rigid body above it does nothing and says so in the log.
  void add(WheelCollider& wheel) override;
  void remove(WheelCollider& wheel) override;
  // The pre-step: every solver whose body is in the world.
  void preStep(float dt) override;
  void bodyPutBack(const Rigidbody& body) override;

  std::size_t solverCount() const noexcept { return solvers_.size(); }

 private:
  PhysicsWorld& world_;
  std::vector<std::unique_ptr<VehicleSolver>> solvers_;
};

}  // namespace dc
