#include "platform/physics/vehicle_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace dc {

float FrictionCurve::evaluate(float slip) const noexcept {
  const float s = std::abs(slip);
  float value;
  if (s <= extremumSlip)
    value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  else if (s >= asymptoteSlip)
    value = asymptoteValue;
  else  // extremumSlip < s < asymptoteSlip
    value = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  return value * stiffness;
}

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Share of a held contact's drift from its anchor, and of a bottomed wheel's
// penetration, taken back each step.
constexpr float kAnchorBias = 0.2f;
constexpr float kStopBias = 0.2f;
// Below this normal impulse (N s) a wheel touches but has no grip.
constexpr float kMinNormalImpulse = 1e-6f;

float peak(const FrictionCurve& c) { return c.extremumValue * c.stiffness; }

// Friction coefficient per unit of slip on the rising part of the curve (0: no
// rising part, the contact is rigid up to the peak).
float slope(const FrictionCurve& c) { return c.extremumSlip > 0 ? peak(c) / c.extremumSlip : 0; }

// The softness of a friction row: slip velocity per unit of impulse that the
// rising part of the curve allows, for this normal impulse and rolling speed.
float softness(const FrictionCurve& c, float normalImpulse, float rollSpeed) {
  const float s = slope(c);
  return s > 0 ? rollSpeed / (s * normalImpulse) : 0;
}

}  // namespace

// The body as the sweeps see it: a copy of its velocity that impulses change.
struct VehicleSolver::BodyState {
  Vec3 com{0};
  Vec3 v{0};
  Vec3 w{0};
  glm::mat3 invInertia{0};
  float invMass = 0;
  float mass = 0;
  Vec3 gravity{0};
  Vec3 right{1, 0, 0};
  Vec3 forward{0, 0, 1};
  bool dynamic = false;

  Vec3 velocityAt(const Vec3& arm) const { return v + glm::cross(w, arm); }
  // An impulse j along `dir` at the point whose angular response is `angular`.
  void push(const Vec3& dir, const Vec3& angular, float j) {
    v += dir * (j * invMass);
    w += angular * j;
  }
};

struct VehicleSolver::Wheel {
  std::int32_t slot = -1;  // in VehicleSolvers' wheel slots

  // Kept from step to step.
  bool holdSide = false;     // the contact holds its sideways position
  bool holdForward = false;  // ... and, braked, its position along the wheel
  Vec3 anchorSide{0};
  Vec3 anchorForward{0};
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  float sprungMass = 0;

  // This step.
  WheelSlot* wc = nullptr;  // null: no wheel this step
  Vec3 mount{0};
  Vec3 down{0, -1, 0};
  bool grounded = false;
  bool bottomed = false;
  bool friction = false;
  bool locked = false;  // the brake held the spin at zero in the last sweep
  BodyId ground;
  ShapeId groundCollider;
  Vec3 groundVelocity{0};
  Vec3 point{0}, normal{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0}, arm{0};
  Vec3 angN{0}, angF{0}, angS{0};  // angular response of the body to a unit impulse along n, f, s
  float kN = 0, kF = 0, kS = 0;    // inverse effective mass of the body along n, f, s
  float radius = 0, invInertia = 0, spin = 0, length = 0, compression = 0;
  float suspensionForce = 0;
  float springImpulse = 0;  // along the strut (the wheel's up)
  float normalImpulse = 0;  // its share along the ground normal: what the ground pushes, the load friction sees
  float stopImpulse = 0, stopBias = 0;
  float P = 0, S = 0, B = 0;           // accumulated: forward and sideways friction, brake (angular)
  float maxP = 0, maxS = 0, maxB = 0;  // their bounds this step
  float gammaF = 0, gammaS = 0;        // friction softness (0: rigid)
  float biasF = 0, biasS = 0;          // target contact velocities from the anchors
  float rollSpeed = 1;
};

VehicleSolver::VehicleSolver(std::uint64_t bodyKey) : key_(bodyKey) {}
VehicleSolver::~VehicleSolver() = default;

bool VehicleSolver::empty() const noexcept { return wheels_.empty(); }
std::size_t VehicleSolver::wheelCount() const noexcept { return wheels_.size(); }

void VehicleSolver::add(std::int32_t wheelSlot) {
  Wheel w;
  w.slot = wheelSlot;
  wheels_.push_back(w);
}

bool VehicleSolver::remove(std::int32_t wheelSlot) {
  const auto it = std::find_if(wheels_.begin(), wheels_.end(), [&](const Wheel& w) { return w.slot == wheelSlot; });
  if (it == wheels_.end()) return false;
  wheels_.erase(it);
  return true;
}

// Each wheel carries its share of the body's weight: as close to an even split
// as keeps the centre of mass balanced over the wheels (the least-squares
// answer of: shares sum to the mass, their moments about the centre are zero).
void VehicleSolver::computeSprungMasses(const BodyState& b) {
  const float n = static_cast<float>(wheels_.size());
  const float even = b.mass / n;
  float sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (const Wheel& w : wheels_) {
    const Vec3 d = w.mount - b.com;
    const float x = glm::dot(d, b.right), z = glm::dot(d, b.forward);
    sx += x, sz += z, sxx += x * x, szz += z * z, sxz += x * z;
  }
  const glm::mat3 normal(n, sx, sz, sx, sxx, sxz, sz, sxz, szz);
  const float det = glm::determinant(normal);
  if (!(std::abs(det) > 1e-6f * std::max(1.0f, n * sxx * szz))) {
    for (Wheel& w : wheels_) w.sprungMass = even;
    return;
  }
  const Vec3 lambda = glm::inverse(normal) * Vec3(0, -even * sx, -even * sz);
  for (Wheel& w : wheels_) {
    const Vec3 d = w.mount - b.com;
    const float share = even + lambda.x + lambda.y * glm::dot(d, b.right) + lambda.z * glm::dot(d, b.forward);
    w.sprungMass = std::max(share, 0.0f);
  }
}

// The ray, the suspension, the spin's own torques and this step's friction
// rows of one wheel, from the body's velocity at the start of the step.
void VehicleSolver::sense(PhysicsWorld& world, Wheel& w, const BodyState& b, float dt) {
  const WheelDef& c = w.wc->def;
  const float travelMax = c.suspensionDistance;
  w.radius = c.radius;
  // A solid disc; a wheel of no mass spins as one of 100 g.
  w.invInertia = 2.0f / (std::max(c.mass, 0.1f) * w.radius * w.radius);
  w.spin = w.wc->state.spin;
  w.P = w.S = w.B = w.stopImpulse = w.springImpulse = w.normalImpulse = 0;
  w.locked = w.bottomed = false;
  w.stopBias = 0;

  // The wheel's own torques: the motor, then damping (implicit, so it never
  // reverses the spin).
  w.spin += c.motorTorque * dt * w.invInertia;
  w.spin /= 1 + std::max(c.dampingRate, 0.0f) * dt * w.invInertia;
  w.maxB = c.brakeTorque * dt;

  RayHit hit;
  const BodyId self = body_;
  const float reach = travelMax + w.radius;
  w.grounded = world.raycastIgnoring(w.mount, w.mount + w.down * reach, self, hit);
  if (!w.grounded) {
    w.length = travelMax;
    w.compression = 0;
    w.suspensionForce = 0;
    w.friction = false;
    w.holdSide = w.holdForward = false;
    w.ground = {};
    w.groundCollider = {};
    // In the air the brake only has the wheel's own inertia to stop.
    const float stop = w.maxB * w.invInertia;
    w.spin = std::abs(w.spin) <= stop ? 0 : w.spin - std::copysign(stop, w.spin);
    return;
  }

  w.point = hit.point;
  w.normal = hit.normal;
  w.length = std::clamp(hit.distance - w.radius, 0.0f, travelMax);
  w.bottomed = hit.distance < w.radius;
  w.stopBias = w.bottomed ? kStopBias * (w.radius - hit.distance) / dt : 0;
  w.ground = hit.body;
  w.groundCollider = hit.shape;
  const bool ground = w.ground.valid();
  w.groundVelocity =
      ground && w.ground != self && world.isLive(w.ground) ? world.pointVelocity(w.ground, w.point) : Vec3(0);

  // The contact frame: rolling direction (the wheel's +z turned by the steer
  // angle) in the ground plane, sideways to its right.
  const Quat frame = c.rotation * glm::angleAxis(glm::radians(c.steerAngle), Vec3(0, 1, 0));
  Vec3 roll = frame * Vec3(0, 0, 1);
  roll -= w.normal * glm::dot(roll, w.normal);
  const float rollLength = glm::length(roll);
  w.fwd = rollLength > 1e-4f ? roll / rollLength : glm::normalize(glm::cross(frame * Vec3(1, 0, 0), w.normal));
  w.side = glm::cross(w.normal, w.fwd);

  w.arm = w.point - b.com;
  const auto response = [&](const Vec3& dir, Vec3& angular) {
    const Vec3 rxd = glm::cross(w.arm, dir);
    angular = b.invInertia * rxd;
    return b.invMass + glm::dot(rxd, angular);
  };
  w.kN = response(w.normal, w.angN);
  w.kF = response(w.fwd, w.angF);
  w.kS = response(w.side, w.angS);

  const Vec3 rel = b.velocityAt(w.arm) - w.groundVelocity;
  const float vLong = glm::dot(rel, w.fwd), vLat = glm::dot(rel, w.side);

  // Suspension: preload with the wheel's share of the weight, spring about
  // the target position, damper on the compression rate; it never pulls. The
  // ground pushes back along its normal (the strut's share of it): pushed
  // along a strut that leans, a truck standing nose-down would drive itself.
  const float travel = travelMax - w.length;
  w.compression = travelMax > 0 ? travel / travelMax : 0;
  const float rate = glm::dot(rel, w.down);
  const float force =
      w.sprungMass * glm::length(b.gravity) + c.spring * (travel - c.targetPosition * travelMax) + c.damper * rate;
  w.suspensionForce = std::max(force, 0.0f);
  w.springImpulse = w.suspensionForce * dt;
  w.normalImpulse = w.springImpulse * std::max(-glm::dot(w.down, w.normal), 0.0f);

  if (!b.dynamic) {
    // A frozen body: the wheel just rolls with it.
    w.friction = false;
    w.holdSide = w.holdForward = false;
    w.spin = w.radius > 0 ? vLong / w.radius : 0;
    return;
  }

  w.friction = w.normalImpulse > kMinNormalImpulse;
  if (!w.friction) {
    w.holdSide = w.holdForward = false;
    return;
  }

  // Slow contacts hold their point; others slip along the curves.
  const bool still = std::hypot(vLong, vLat) < kStaticSpeed && std::abs(w.spin * w.radius - vLong) < kStaticSpeed;
  if (still && !ground) {  // anchors are world points: only static ground holds them
    if (!w.holdSide) w.anchorSide = w.point;
    w.holdSide = true;
    const bool braked = w.maxB > 0;
    if (braked && !w.holdForward) w.anchorForward = w.point;
    w.holdForward = braked;
    w.biasS = -kAnchorBias * glm::dot(w.point - w.anchorSide, w.side) / dt;
    w.biasF = braked ? -kAnchorBias * glm::dot(w.point - w.anchorForward, w.fwd) / dt : 0;
    w.gammaF = w.gammaS = 0;
    w.maxP = w.normalImpulse * std::max(peak(c.forwardFriction), 0.0f);
    w.maxS = w.normalImpulse * std::max(peak(c.sidewaysFriction), 0.0f);
  } else {
    w.holdSide = w.holdForward = false;
    w.biasF = w.biasS = 0;
    w.rollSpeed = std::max(std::abs(vLong), kMinSlipSpeed);
    w.gammaF = softness(c.forwardFriction, w.normalImpulse, w.rollSpeed);
    w.gammaS = softness(c.sidewaysFriction, w.normalImpulse, w.rollSpeed);
    // Past the extremum the grip falls: bounded by the curve at the slip the
    // wheel had at the end of the last step.
    const FrictionCurve& fc = c.forwardFriction;
    const FrictionCurve& sc = c.sidewaysFriction;
    // A curve a scene set below zero gives no grip (never a negative bound).
    w.maxP = w.normalImpulse * std::max(fc.evaluate(std::max(std::abs(w.forwardSlip), fc.extremumSlip)), 0.0f);
    w.maxS = w.normalImpulse * std::max(sc.evaluate(std::max(std::abs(w.sidewaysSlip), sc.extremumSlip)), 0.0f);
  }
}

// One Gauss-Seidel pass over a wheel's rows: bump stop, forward friction with
// the brake, sideways friction, then the friction ellipse.
void VehicleSolver::solveSweep(Wheel& w, BodyState& b) const {
  if (w.bottomed) {
    const float vn = glm::dot(b.velocityAt(w.arm) - w.groundVelocity, w.normal);
    const float q = std::max(w.stopImpulse + (w.stopBias - vn) / w.kN, 0.0f);
    b.push(w.normal, w.angN, q - w.stopImpulse);
    w.stopImpulse = q;
  }
  if (!w.friction) return;

  const float r = w.radius, iI = w.invInertia;
  const auto pushForward = [&](float p) {
    b.push(w.fwd, w.angF, p - w.P);
    w.P = p;
  };

  // Forward: the contact's slip against the wheel's spin, with the brake
  // between spin and body. First try the wheel held still by the brake.
  const float vLong = glm::dot(b.velocityAt(w.arm) - w.groundVelocity, w.fwd);
  w.locked = false;
  bool solved = false;
  if (w.maxB > 0) {
    const float p = std::clamp(w.P - (vLong - w.biasF + w.gammaF * w.P) / (w.kF + w.gammaF), -w.maxP, w.maxP);
    // The brake impulse that leaves no spin after this friction impulse.
    const float brake = w.B + r * (p - w.P) - w.spin / iI;
    if (std::abs(brake) <= w.maxB) {
      pushForward(p);
      w.B = brake;
      w.spin = 0;
      w.locked = true;
      solved = true;
    } else {
      // The brake slips: it gives its full impulse against the spin.
      const float b2 = std::copysign(w.maxB, brake);
      w.spin += (b2 - w.B) * iI;
      w.B = b2;
    }
  }
  if (!solved) {
    const float slip = vLong - r * w.spin;
    const float p = std::clamp(w.P - (slip + w.gammaF * w.P) / (w.kF + r * r * iI + w.gammaF), -w.maxP, w.maxP);
    w.spin -= r * (p - w.P) * iI;
    pushForward(p);
  }

  // Sideways.
  const float vLat = glm::dot(b.velocityAt(w.arm) - w.groundVelocity, w.side);
  const float s = std::clamp(w.S - (vLat - w.biasS + w.gammaS * w.S) / (w.kS + w.gammaS), -w.maxS, w.maxS);
  b.push(w.side, w.angS, s - w.S);
  w.S = s;

  // Both together stay inside the friction ellipse.
  if (w.maxP > 0 && w.maxS > 0) {
    const float fp = w.P / w.maxP, fs = w.S / w.maxS;
    const float e = fp * fp + fs * fs;
    if (e > 1) {
      const float scale = 1 / std::sqrt(e);
      const float dp = w.P * scale - w.P;
      if (w.locked)
        w.B += r * dp;
      else
        w.spin -= r * dp * iI;
      pushForward(w.P + dp);
      b.push(w.side, w.angS, w.S * scale - w.S);
      w.S *= scale;
    }
  }
}

// Writes the wheel's impulse to the world and its state to its slot.
void VehicleSolver::finish(PhysicsWorld& world, Wheel& w, BodyState& b, float dt) {
  WheelState& c = w.wc->state;
  if (w.grounded && b.dynamic) {
    const Vec3 impulse = w.normal * (w.normalImpulse + w.stopImpulse) + w.fwd * w.P + w.side * w.S;
    world.applyImpulse(body_, impulse, w.point);
    const BodyId ground = w.ground;
    if (ground.valid() && ground != body_ && world.isLive(ground) && !world.isKinematic(ground))
      world.applyImpulse(ground, -impulse, w.point);
  }

  if (w.grounded) {
    const Vec3 rel = b.velocityAt(w.arm) - w.groundVelocity;
    const float vLong = glm::dot(rel, w.fwd);
    const float rollSpeed = std::max(std::abs(vLong), kMinSlipSpeed);
    w.forwardSlip = (w.spin * w.radius - vLong) / rollSpeed;
    w.sidewaysSlip = glm::dot(rel, w.side) / rollSpeed;
    // A held contact that needed all its grip lets go: it slides from here.
    if (w.friction && (std::abs(w.S) >= w.maxS * 0.999f || (w.holdForward && std::abs(w.P) >= w.maxP * 0.999f)))
      w.holdSide = w.holdForward = false;
    if (w.holdForward && !w.locked) w.holdForward = false;
  } else {
    w.forwardSlip = w.sidewaysSlip = 0;
  }

  c.grounded = w.grounded;
  c.spin = w.spin;
  c.rpm = w.spin * 60 / kTwoPi;
  c.spinAngle = std::fmod(c.spinAngle + w.spin * dt, kTwoPi);
  c.compression = w.compression;
  c.travel = w.length;
  c.ground = w.grounded ? w.groundCollider : ShapeId{};
  c.point = w.point;
  c.normal = w.normal;
  c.forwardDir = w.fwd;
  c.sidewaysDir = w.side;
  c.force = w.grounded ? w.suspensionForce + w.stopImpulse / dt : 0;
  c.forwardSlip = w.forwardSlip;
  c.sidewaysSlip = w.sidewaysSlip;
}

void VehicleSolver::step(PhysicsWorld& world, std::vector<WheelSlot>& slots, float dt) {
  if (!world.isLive(body_)) return;
  if (wheels_.empty() || !(dt > 0)) return;

  const BodyId rb = body_;
  BodyState b;
  b.dynamic = !world.isKinematic(rb);
  b.com = world.worldCenterOfMass(rb);
  b.v = world.velocity(rb);
  b.w = world.angularVelocity(rb);
  b.mass = world.mass(rb);
  b.invMass = b.dynamic ? world.inverseMass(rb) : 0;
  if (b.dynamic)
    b.invInertia = glm::mat3(world.applyInverseInertia(rb, Vec3(1, 0, 0)), world.applyInverseInertia(rb, Vec3(0, 1, 0)),
                             world.applyInverseInertia(rb, Vec3(0, 0, 1)));
  b.gravity = world.usesGravity(rb) ? world.gravity() : Vec3(0);
  Vec3 position;
  Quat rotation;
  world.bodyPose(rb, position, rotation);
  b.right = rotation * Vec3(1, 0, 0);
  b.forward = rotation * Vec3(0, 0, 1);

  for (Wheel& w : wheels_) {
    w.wc = &slots[static_cast<std::size_t>(w.slot)];
    const WheelDef& d = w.wc->def;
    if (!(d.radius > 0 && d.suspensionDistance > 0)) w.wc = nullptr;  // set so by code: no wheel
    if (!w.wc) continue;
    w.mount = d.mount;
    w.down = d.rotation * Vec3(0, -1, 0);
  }
  computeSprungMasses(b);
  for (Wheel& w : wheels_)
    if (w.wc) sense(world, w, b, dt);

  // Gravity first, then the suspension, so the friction rows see both. Taken
  // over in a step, the world has given this step's gravity already.
  // Asked of the world each step: a body that left and entered the world
  // again (even between two steps) is a new Bullet body with its own gravity.
  const Vec3 gravity = world.solverAppliesGravity(rb) ? b.gravity : Vec3(0);
  claimGravity(world);
  if (b.dynamic) {
    b.v += gravity * dt;
    for (Wheel& w : wheels_)
      if (w.wc && w.grounded) b.push(w.normal, w.angN, w.normalImpulse);
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (Wheel& w : wheels_)
        if (w.wc && w.grounded) solveSweep(w, b);
  }
  for (Wheel& w : wheels_)
    if (w.wc) finish(world, w, b, dt);
  if (b.dynamic && b.invMass > 0) world.applyImpulse(rb, gravity * (dt / b.invMass), b.com);
}

void VehicleSolver::claimGravity(PhysicsWorld& world) {
  if (!world.isLive(body_) || world.solverAppliesGravity(body_)) return;
  world.setSolverAppliesGravity(body_, true);
}

void VehicleSolver::putBack(std::vector<WheelSlot>& slots) {
  for (Wheel& w : wheels_) {
    w.holdSide = w.holdForward = false;
    w.forwardSlip = w.sidewaysSlip = 0;
    WheelState& state = slots[static_cast<std::size_t>(w.slot)].state;
    state.spin = state.rpm = 0;
  }
}

// ---- every solver of a world

VehicleSolvers::VehicleSolvers(PhysicsWorld& world) : world_(world) {}
VehicleSolvers::~VehicleSolvers() = default;

WheelId VehicleSolvers::add(std::uint64_t bodyKey, BodyId body) {
  VehicleSolver* solver = nullptr;
  for (auto& s : solvers_)
    if (s->bodyKey() == bodyKey) solver = s.get();
  if (!solver) {
    solver = solvers_.emplace_back(std::make_unique<VehicleSolver>(bodyKey)).get();
    solver->setBody(body);
  }
  std::int32_t s;
  if (!free_.empty()) {
    s = free_.back();
    free_.pop_back();
  } else {
    s = static_cast<std::int32_t>(slots_.size());
    slots_.emplace_back();
  }
  WheelSlot& slot = slots_[static_cast<std::size_t>(s)];
  const std::uint32_t generation = slot.generation;
  slot = WheelSlot{};
  slot.generation = generation;
  slot.live = true;
  solver->add(s);
  solver->claimGravity(world_);
  return WheelId{s, generation};
}

bool VehicleSolvers::isLive(WheelId wheel) const noexcept {
  return wheel.index >= 0 && static_cast<std::size_t>(wheel.index) < slots_.size() && slots_[wheel.index].live &&
         slots_[wheel.index].generation == wheel.generation;
}

void VehicleSolvers::remove(WheelId wheel) {
  if (!isLive(wheel)) return;
  for (auto it = solvers_.begin(); it != solvers_.end(); ++it)
    if ((*it)->remove(wheel.index)) {
      if ((*it)->empty()) {
        if (const BodyId body = (*it)->body(); world_.isLive(body)) world_.setSolverAppliesGravity(body, false);
        solvers_.erase(it);
      }
      break;
    }
  WheelSlot& slot = slots_[static_cast<std::size_t>(wheel.index)];
  const std::uint32_t generation = slot.generation + 1;
  slot = WheelSlot{};
  slot.generation = generation;
  free_.push_back(wheel.index);
}

void VehicleSolvers::bodyEntered(std::uint64_t bodyKey, BodyId body) {
  for (auto& s : solvers_)
    if (s->bodyKey() == bodyKey) s->setBody(body);
}

void VehicleSolvers::bodyLeft(BodyId body) {
  for (auto& s : solvers_)
    if (s->body() == body) s->setBody({});
}

void VehicleSolvers::preStep(float dt) {
  for (auto& s : solvers_) s->step(world_, slots_, dt);
}

void VehicleSolvers::bodyPutBack(BodyId body) {
  for (auto& s : solvers_)
    if (s->body() == body) s->putBack(slots_);
}

}  // namespace dc
