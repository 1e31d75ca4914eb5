#pragma once
// The wheels of the physics world: one VehicleSolver per body that has
// wheels, run in the world's pre-step, before Bullet integrates the body and
// solves its contacts. Private to the world (physics_world_impl.h), which
// owns its VehicleSolvers; a wheel is a WheelDef and a WheelState to the rest
// of the program.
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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace dc {

// A wheel's slot: what the bridge gives and reads back.
struct WheelSlot {
  std::uint32_t generation = 0;  // rises as it leaves: kept when the slot is reset
  WheelDef def;
  WheelState state;
  bool live = false;
};

class VehicleSolver {
 public:
  static constexpr int kSweeps = 4;
  // Contacts slower than this (m/s) hold their point on the ground.
  static constexpr float kStaticSpeed = 0.15f;
  // The slip curves divide by the rolling speed, but never by less than this (m/s).
  static constexpr float kMinSlipSpeed = 1.0f;

  explicit VehicleSolver(std::uint64_t bodyKey);
  ~VehicleSolver();
  VehicleSolver(const VehicleSolver&) = delete;
  VehicleSolver& operator=(const VehicleSolver&) = delete;

  std::uint64_t bodyKey() const noexcept { return key_; }
  BodyId body() const noexcept { return body_; }
  void setBody(BodyId body) noexcept { body_ = body; }
  void add(std::int32_t wheelSlot);
  // Returns whether the wheel was one of this solver's.
  bool remove(std::int32_t wheelSlot);
  bool empty() const noexcept;
  std::size_t wheelCount() const noexcept;

  // One pre-step of `dt` seconds for every wheel of the body.
  void step(PhysicsWorld& world, std::vector<WheelSlot>& slots, float dt);
  // Takes the body's gravity over from the world, if the body is in it.
  void claimGravity(PhysicsWorld& world);
  // The body was put back at rest: every wheel stops and lets go of the
  // ground points it held.
  void putBack(std::vector<WheelSlot>& slots);

 private:
  struct Wheel;
  struct BodyState;

  void computeSprungMasses(const BodyState& b);
  void sense(PhysicsWorld& world, Wheel& w, const BodyState& b, float dt);
  void solveSweep(Wheel& w, BodyState& b) const;
  void finish(PhysicsWorld& world, Wheel& w, BodyState& b, float dt);

  std::uint64_t key_;
  BodyId body_;
  std::vector<Wheel> wheels_;
};

// Every vehicle solver of one world, in the order their first wheel arrived.
class VehicleSolvers {
 public:
  explicit VehicleSolvers(PhysicsWorld& world);
  ~VehicleSolvers();
  VehicleSolvers(const VehicleSolvers&) = delete;
  VehicleSolvers& operator=(const VehicleSolvers&) = delete;

  // The wheel joins the solver of the body with this key (made on first
  // use; `body` is that body when it is in the world).
  WheelId add(std::uint64_t bodyKey, BodyId body);
  void remove(WheelId wheel);
  bool isLive(WheelId wheel) const noexcept;
  WheelSlot& slot(WheelId wheel) { return slots_[static_cast<std::size_t>(wheel.index)]; }
  const WheelSlot& slot(WheelId wheel) const { return slots_[static_cast<std::size_t>(wheel.index)]; }
  // A body entered or left the world.
  void bodyEntered(std::uint64_t bodyKey, BodyId body);
  void bodyLeft(BodyId body);
  // The pre-step: every solver whose body is in the world.
  void preStep(float dt);
  void bodyPutBack(BodyId body);

  std::size_t solverCount() const noexcept { return solvers_.size(); }

 private:
  PhysicsWorld& world_;
  std::vector<std::unique_ptr<VehicleSolver>> solvers_;
  std::vector<WheelSlot> slots_;
  std::vector<std::int32_t> free_;
};

}  // namespace dc
