#pragma once
// The physics world: one per engine, owning every Bullet object behind a
// private implementation, so no Bullet type appears outside physics/*.cpp.
// Components hold slot ids and add or remove their Bullet objects in
// onEnable/onDisable; a Bullet object's user index leads back to its slot,
// and the slot holds the component's handle, never a pointer.
//
// Game code never includes this header: it uses the components and the
// Physics facade. The engine, the components' .cpp files, the vehicle solver
// and tools (the state dump, benchmarks) do.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/math.h"

namespace dc {

class Collider;
class Engine;
class GameObject;
class HingeJoint;
class Rigidbody;
class WheelCollider;
struct AssetCatalogue;
class PhysicsWorld;

// The wheels' side of the world: the vehicle solvers, run in the pre-step of
// every fixed step (before the constraint solver, with gravity not yet in the
// velocities). The solver's code installs its factory at program start
// (PhysicsWorld::setWheelSystemFactory); a world makes its wheel system when
// the first wheel enters, and destroys it before any Bullet object.
class WheelSystem {
 public:
  virtual ~WheelSystem() = default;
  virtual void add(WheelCollider& w) = 0;
  virtual void remove(WheelCollider& w) = 0;
  virtual void preStep(float dt) = 0;
  // The body was put back somewhere at rest: its wheels stop spinning and
  // let go of the ground they held.
  virtual void bodyPutBack(const Rigidbody& body) = 0;
};
using WheelSystemFactory = std::unique_ptr<WheelSystem> (*)(PhysicsWorld& world);

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world (throws when no engine runs).
  static PhysicsWorld& current();
  static PhysicsWorld* currentOrNull() noexcept;

  // One fixed step: push moved objects' poses into the world, step once
  // (wheels in the pre-step), write body poses back to their objects, then
  // raise the contact events of the step in a fixed order.
  void step(float dt);

  // ---- components (called from their onEnable/onDisable and setters)
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodyChanged(Rigidbody& rb);  // mass, kinematic flag, gravity, drag, centre of mass
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);  // shape, centre, trigger flag
  void addHinge(HingeJoint& h);
  void removeHinge(HingeJoint& h);
  void hingeChanged(HingeJoint& h);
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  static void setWheelSystemFactory(WheelSystemFactory factory) noexcept;
  WheelSystem* wheelSystem() const noexcept;

  // ---- body state (slot from Rigidbody::physicsSlot)
  Vec3 velocity(const Rigidbody& rb) const;
  void setVelocity(Rigidbody& rb, const Vec3& v);
  Vec3 angularVelocity(const Rigidbody& rb) const;
  void setAngularVelocity(Rigidbody& rb, const Vec3& w);
  Vec3 pointVelocity(const Rigidbody& rb, const Vec3& worldPoint) const;
  Vec3 worldCenterOfMass(const Rigidbody& rb) const;
  void applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode);
  void applyTorque(Rigidbody& rb, const Vec3& t, ForceMode mode);
  void applyForceAtPosition(Rigidbody& rb, const Vec3& f, const Vec3& worldPoint, ForceMode mode);
  void teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation);
  float hingeAngle(const HingeJoint& h) const;

  // ---- the fall-back (WorldBounds sets it)
  // After each step, a dynamic body whose centre of mass is below `y` is put
  // back at its start, at rest, with the bodies hinged to it (directly or
  // through others) moved as one with it; wheels and the objects under them
  // go with their objects, and the wheels stop. A body's start is its
  // object's pose in the first step it takes part in. A body that started
  // below the limit is left alone. Off until set.
  void setFallLimit(float y);
  void clearFallLimit();
  bool hasFallLimit() const noexcept;
  float fallLimit() const noexcept;
  // The lowest top (world y of the bounding box) of the solid static
  // colliders on `root` and its descendants; false when it has none.
  bool lowestStaticTop(const GameObject& root, float& top);

  // ---- for the vehicle solver, inside the pre-step
  // World inverse inertia tensor applied to a vector, and inverse mass.
  Vec3 applyInverseInertia(const Rigidbody& rb, const Vec3& v) const;
  float inverseMass(const Rigidbody& rb) const;
  // An impulse at a world point (newton-seconds), taking effect at once.
  void applyImpulse(Rigidbody& rb, const Vec3& impulse, const Vec3& worldPoint);
  // The body's world pose as the solver sees it (Bullet's, not the object's).
  void bodyPose(const Rigidbody& rb, Vec3& position, Quat& rotation) const;
  // The solver applies gravity to this body itself (the world's step skips it).
  void setSolverAppliesGravity(Rigidbody& rb, bool on);
  // Whether the world leaves this body's gravity to the solver (false for a
  // body not in the world, or one that entered it again since).
  bool solverAppliesGravity(const Rigidbody& rb) const;
  // Ray cast that skips one body's colliders and triggers.
  bool raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                       std::uint32_t layerMask = layers::DefaultRaycastLayers) const;

  // ---- queries
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& hit) const;
  bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          RaycastHit& hit) const;
  bool queriesHitTriggers = true;
  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool layersIgnored(int a, int b) const;

  // Mesh data for mesh colliders, from the asset catalogue.
  void setAssets(const AssetCatalogue* assets) noexcept { assets_ = assets; }

  // ---- statistics (benchmarks, tests)
  int bodyCount() const noexcept;
  int contactPairCount() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  const AssetCatalogue* assets_ = nullptr;
};

}  // namespace dc
