#pragma once
// The physics world: one per engine, owning every Bullet object behind a
// private implementation, so no Bullet type appears outside physics/*.cpp.
// It knows no object or component: it takes plain definitions of bodies,
// shapes, hinges and wheels and hands back ids, answers queries by id, and
// hands out the step's contact events by id once the step is over.
//
// What lives in the scene's hierarchy (where an object is now, which body a
// shape belongs to, a hinge's pivot as it is built) the world asks of its
// host (PhysicsHost) at the moment it settles its structure; the host is the
// bridge to the components (platform/bodies/physics_bridge.h). Game code uses
// the components and the Physics calls, never this header.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace dc {

// A rigid body. Its pose is its object's (the reference point the shapes
// are placed against); the world keeps its frame at the centre of mass.
struct BodyDef {
  bool kinematic = false;
  float mass = 1;  // <= 0 runs as 1 g
  bool useGravity = true;
  float drag = 0, angularDrag = 0;
  Vec3 centerOfMass{0};  // in the object's space, before scale
  Vec3 scale{1};         // the object's lossy scale
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 velocity{0}, angularVelocity{0};  // given to a dynamic body as it enters
  int layer = 0;                         // 0..31
  // Who the body stands for, the same each time it enters: wheels name
  // their body by it, so they find it again after it left and came back.
  std::uint64_t key = 0;
};

// A collision shape. Solid shapes of a body make its compound; a trigger, or
// a shape that belongs to no body, is a collision object of its own.
struct ShapeDef {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1};         // a box's full extents
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, along `axis`
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  std::string mesh;     // a mesh shape's name (PhysicsHost::meshData)
  bool trigger = false;
  int layer = 0;
  // Contact pairs are ordered by it: lower first (a creation order).
  std::uint64_t order = 0;
};

// A hinge as it is built: its bodies and its pivot and axis in world space.
struct HingeBuild {
  BodyId a;  // the body that carries the hinge
  BodyId b;  // the connected body; none: the world
  Vec3 pivot{0};
  Vec3 axis{1, 0, 0};  // unit length
  bool useLimits = false;
  float minDegrees = -180, maxDegrees = 180;
};

// Friction from slip: rises from 0 to the extremum, falls to the asymptote,
// then stays; every value is multiplied by `stiffness`.
struct FrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  float evaluate(float slip) const noexcept;  // |slip| -> friction coefficient
};

// A wheel: its set-up, its inputs and where its object is, given before each
// step (metres, kilograms, newton-metres, degrees).
struct WheelDef {
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float spring = 35000, damper = 4500, targetPosition = 0.5f;
  FrictionCurve forwardFriction, sidewaysFriction;
  float mass = 20;
  float dampingRate = 0.25f;
  float motorTorque = 0, brakeTorque = 0, steerAngle = 0;
  Vec3 mount{0};              // where the wheel hangs from, world space
  Quat rotation{1, 0, 0, 0};  // its object's rotation: down its -y, rolling along +z
};

// What a wheel carries from step to step and tells after one. The world
// reads the spin and its angle as a step starts and writes all of it.
struct WheelState {
  float spin = 0;       // radians a second
  float spinAngle = 0;  // radians
  float rpm = 0;
  float compression = 0;  // 0 .. 1
  float travel = 0;       // metres of suspension out
  bool grounded = false;
  ShapeId ground;  // the shape it stands on
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  Vec3 forwardDir{0, 0, 1};
  Vec3 sidewaysDir{1, 0, 0};
  float force = 0;  // suspension force, newtons
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

// The closest hit of a ray cast.
struct RayHit {
  ShapeId shape;
  BodyId body;  // the body the shape belongs to or rides with, if any
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

// One phase of a touching pair of shapes, A the lower in order. Handed out
// after the step, in the order they are to be raised; a pair whose shape
// left the world (or entered it again) since is no longer live.
struct ContactEvent {
  enum class Phase : std::uint8_t { Enter, Stay, Exit };
  Phase phase = Phase::Enter;
  bool trigger = false;
  ShapeId a, b;
  std::uint32_t incarnationA = 0, incarnationB = 0;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};  // towards A
};

// What the world asks of whoever placed its bodies and shapes. The calls
// come while the world settles its structure (before a step or a query, or
// at once when a shape leaves a body) and, for the reports, from the step.
class PhysicsHost {
 public:
  // Where a body's object is now, and its lossy scale.
  virtual void bodyObject(BodyId body, Vec3& position, Quat& rotation, Vec3& scale) const = 0;
  // Where a shape's object is now, the world point of the shape's centre,
  // and the object's lossy scale.
  virtual void shapeObject(ShapeId shape, Vec3& position, Quat& rotation, Vec3& center, Vec3& scale) const = 0;
  // The live body the shape belongs to now, or none.
  virtual BodyId shapeBody(ShapeId shape) const = 0;
  // The hinge as it would be built now; false while a body it needs is not
  // in the world (it waits), and `never` set when it is never to be built.
  virtual bool hingeBuild(HingeId hinge, HingeBuild& out, bool& never) const = 0;
  // A mesh's vertices (x, y, z each) and triangles (three indices each);
  // false for a mesh it does not know.
  virtual bool meshData(std::string_view name, std::span<const float>& vertices,
                        std::span<const int>& triangles) const = 0;
  // A shape took, or gave up, a collision object of its own (its object's
  // moves are then to be told with moveShape).
  virtual void shapeStandsAlone(ShapeId shape, bool on) = 0;
  // Reports: a mesh shape named no mesh known; a step left a body
  // non-finite and it was put back at rest where the step found it.
  virtual void noMesh(ShapeId shape) = 0;
  virtual void putBackNonFinite(BodyId body) = 0;

 protected:
  ~PhysicsHost() = default;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(PhysicsHost& host);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Structural changes since the last call: shapes that changed body or wait
  // to enter, compounds to rebuild, hinges to build. A step and every query
  // settle first; call it before reading the world otherwise.
  void settle();
  // One fixed step: the start of step state, Bullet's step (drag and the
  // wheels in its pre-step), non-finite bodies put back, then the contact
  // events of the step (contactEvents).
  void step(float dt);
  const std::vector<ContactEvent>& contactEvents() const noexcept;
  bool contactLive(const ContactEvent& e) const noexcept;

  // ---- bodies
  BodyId addBody(const BodyDef& def);
  void removeBody(BodyId body);
  bool isLive(BodyId body) const noexcept;
  // Mass, kinematic flag, gravity and centre of mass from `def` (the rest is
  // not read).
  void updateBody(BodyId body, const BodyDef& def);
  void setDrag(BodyId body, float drag, float angularDrag);
  bool isKinematic(BodyId body) const;
  Vec3 velocity(BodyId body) const;
  void setVelocity(BodyId body, const Vec3& v);
  Vec3 angularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, const Vec3& w);
  Vec3 pointVelocity(BodyId body, const Vec3& worldPoint) const;
  Vec3 worldCenterOfMass(BodyId body) const;
  // Where the centre of mass would be with the object at this pose.
  Vec3 centerOfMassAt(BodyId body, const Vec3& position, const Quat& rotation) const;
  void applyForce(BodyId body, const Vec3& f, ForceMode mode);
  void applyTorque(BodyId body, const Vec3& t, ForceMode mode);
  void applyForceAtPosition(BodyId body, const Vec3& f, const Vec3& worldPoint, ForceMode mode);

  // ---- body poses: the object pose the world last wrote, saw or was told
  void seenPose(BodyId body, Vec3& position, Quat& rotation) const;
  // The object's pose as the body has it now (from its centre of mass frame).
  void bodyPose(BodyId body, Vec3& position, Quat& rotation) const;
  // The object was moved there by game code (a dynamic body keeps moving
  // from there; a kinematic one is swept there).
  void moveBody(BodyId body, const Vec3& position, const Quat& rotation);
  // The object now is where the world put it (after writing it back).
  void bodyWritten(BodyId body, const Vec3& position, const Quat& rotation);
  // Placed there at once, keeping its velocity.
  void teleport(BodyId body, const Vec3& position, const Quat& rotation);
  // Placed there at rest: velocities, forces and interpolation cleared,
  // its wheels stopped and letting go of the ground they held.
  void putAtRest(BodyId body, const Vec3& position, const Quat& rotation);
  // The live dynamic bodies hinged to `body`, directly or through others,
  // `body` first (built hinges only), into `out`.
  void hingedGroup(BodyId body, std::vector<BodyId>& out) const;

  // ---- shapes (they enter at the next settle)
  ShapeId addShape(const ShapeDef& def);
  void removeShape(ShapeId shape);
  // Its size, kind or trigger flag changed: it leaves and enters again.
  void updateShape(ShapeId shape, const ShapeDef& def);
  bool isLive(ShapeId shape) const noexcept;
  // The body it is part of or rides with now, or none.
  BodyId shapeBody(ShapeId shape) const;
  // Whether it has a collision object of its own (static or trigger).
  bool standsAlone(ShapeId shape) const;
  // A standing-alone shape's object moved (to `position`, `rotation`, its
  // centre at `center`); nothing when it is where the world saw it.
  bool shapeAt(ShapeId shape, const Vec3& position, const Quat& rotation) const;
  void moveShape(ShapeId shape, const Vec3& position, const Quat& rotation, const Vec3& center);
  // The top of a solid static shape's bounding box; false for any other.
  bool staticTop(ShapeId shape, float& top) const;
  // Velocity, at the start of the step, of the material at a point of the
  // shape's body (zero for a shape of no body).
  Vec3 contactVelocity(ShapeId shape, const Vec3& point) const;

  // ---- hinges (built at the next settle once their bodies are in)
  HingeId addHinge();
  void removeHinge(HingeId hinge);
  void hingeChanged(HingeId hinge);
  float hingeAngle(HingeId hinge) const;  // degrees

  // ---- wheels: the vehicle solvers, one per body with wheels, run in the
  // pre-step of every step, in the order their first wheel came.
  WheelId addWheel(std::uint64_t bodyKey);
  void removeWheel(WheelId wheel);
  // Before each step: the wheel's set-up, inputs and pose, and the spin it
  // carries; after it, what it tells. Written in place (the references hold
  // until the next wheel is added).
  WheelDef& wheelDef(WheelId wheel);
  WheelState& wheelState(WheelId wheel);
  const WheelState& wheelState(WheelId wheel) const;

  // ---- for the vehicle solver, inside the pre-step
  float mass(BodyId body) const;  // as defined
  bool usesGravity(BodyId body) const;
  // World inverse inertia tensor applied to a vector, and inverse mass.
  Vec3 applyInverseInertia(BodyId body, const Vec3& v) const;
  float inverseMass(BodyId body) const;
  // An impulse at a world point (newton-seconds), taking effect at once.
  void applyImpulse(BodyId body, const Vec3& impulse, const Vec3& worldPoint);
  // The solver applies gravity to this body itself (the world's step skips
  // it); false for a body that entered again since it was set.
  void setSolverAppliesGravity(BodyId body, bool on);
  bool solverAppliesGravity(BodyId body) const;

  // ---- queries
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
               RayHit& hit);
  // From one point to another, skipping one body's shapes and every trigger.
  bool raycastIgnoring(const Vec3& from, const Vec3& to, BodyId skip, RayHit& hit,
                       std::uint32_t layerMask = layers::DefaultRaycastLayers);
  // The closest hit when it is on a dynamic body (or a trigger riding one).
  bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          bool hitTriggers, RayHit& hit);
  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool layersIgnored(int a, int b) const;

  // ---- statistics (benchmarks, tests)
  int bodyCount() const noexcept;
  int contactPairCount() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc
