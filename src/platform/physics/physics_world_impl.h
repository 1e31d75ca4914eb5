#pragma once
// The physics world's private side: the slot tables and the Impl that owns
// every Bullet object. Only physics/*.cpp include this header. Impl's work is
// kept in one file per concern:
//   physics_world.cpp     construction, the order of a step, the public functions
//   physics_shapes.cpp    collision shapes, the mesh cache, mass properties
//   physics_bodies.cpp    bodies, compounds, centre of mass, kinematic, poses in and out
//   physics_colliders.cpp colliders entering and leaving Bullet
//   physics_hinges.cpp    hinge constraints
//   physics_contacts.cpp  touching pairs and their enter/stay/exit events
//   physics_queries.cpp   pair filtering, ray casts, gravity, the layer matrix
//   vehicle_solver.cpp    the wheels' solvers, run in the pre-step
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/vehicle_solver.h"

namespace dc {

namespace physics_detail {

// What a Bullet collision object's user indices name: user index 2 the kind,
// user index the slot.
enum Kind : int { kBodyKind = 1, kColliderKind = 2 };

// Broadphase groups and masks. Kinematic bodies meet dynamic bodies and every
// trigger (static ones included); static colliders meet what moves.
enum Group : int { kDynamicGroup = 1, kKinematicGroup = 2, kStaticGroup = 4, kTriggerGroup = 8 };
constexpr int kDynamicMask = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kStaticMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup;

constexpr float kMaxRayLength = 10000;  // what an unbounded ray cast reaches
constexpr int kSolverIterations = 10;
constexpr int kLayers = 32;

inline bool finitePose(const Vec3& p, const Quat& q) { return isFinite(p) && isFinite(q); }
inline bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
inline bool finiteFrame(const btTransform& t) {
  const btMatrix3x3& r = t.getBasis();
  return finite(t.getOrigin()) && finite(r[0]) && finite(r[1]) && finite(r[2]);
}

// ---- slots ---------------------------------------------------------------------

struct BodySlot {
  std::uint32_t generation = 0;  // rises as it leaves: kept when the slot is reset
  std::uint64_t key = 0;
  float mass = 1;
  bool useGravity = true;
  float drag = 0, angularDrag = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::int32_t> children;  // collider slots, in compound child order
  Vec3 com{0};                         // centre of mass the body frame is at, object space
  Vec3 scale{1};                       // object's lossy scale when the frame was set
  Vec3 unitInertia{1.0f / 6};          // principal inertia per kilogram
  Vec3 seenPosition{0};                // object pose the world last wrote, saw or was told
  Quat seenRotation{1, 0, 0, 0};
  Vec3 stepVelocity{0}, stepAngular{0}, stepCenter{0};  // at the start of the step, for contacts
  btTransform stepFrame = btTransform::getIdentity();   // at the start of the step, for keepFinite
  int layer = 0;
  bool kinematic = false;
  bool solverGravity = false;
  bool shapeDirty = false;
  bool direct = false;   // the body's shape is its one child's, not the compound
  bool badStep = false;  // a step left it non-finite: put back, reported once
  bool live = false;
};

enum class Home : std::uint8_t { Pending, None, Static, Trigger, Body };

struct ColliderSlot {
  std::uint32_t generation = 0;  // rises as it leaves: kept when the slot is reset
  ShapeDef def;
  std::uint64_t serial = 0;
  std::uint32_t incarnation = 0;  // rises whenever it leaves Bullet: its pairs die with it
  int layer = 0;
  bool trigger = false;
  Home home = Home::Pending;
  std::int32_t body = -1;   // the body it is part of, or the body a trigger moves with
  std::int32_t child = -1;  // index in that body's compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static and trigger colliders only
  Vec3 seenPosition{0};
  Quat seenRotation{1, 0, 0, 0};
  bool live = false;
};

struct HingeSlot {
  std::uint32_t generation = 0;
  std::unique_ptr<btHingeConstraint> constraint;
  std::int32_t a = -1, b = -1;  // body slots; b -1: the world
  bool live = false;
};

// A touching pair of colliders, lower serial first.
struct Contact {
  std::uint64_t serialA = 0, serialB = 0;
  std::uint32_t order = 0;  // manifold and point: a tie-break that follows Bullet's pair order
  std::int32_t a = -1, b = -1;
  std::uint32_t incA = 0, incB = 0;
  std::uint32_t genA = 0, genB = 0;
  Vec3 point{0};
  Vec3 normal{0, 1, 0};  // towards A
  bool trigger = false;

  bool sameKey(const Contact& o) const noexcept { return serialA == o.serialA && serialB == o.serialB; }
  bool keyBefore(const Contact& o) const noexcept {
    return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
  }
};

struct MeshShape {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

template <class Slot>
std::int32_t allocate(std::vector<Slot>& slots, std::vector<std::int32_t>& free) {
  if (!free.empty()) {
    const std::int32_t s = free.back();
    free.pop_back();
    return s;
  }
  slots.emplace_back();
  return static_cast<std::int32_t>(slots.size() - 1);
}

}  // namespace physics_detail

// ---- the world -----------------------------------------------------------------

struct PhysicsWorld::Impl final {
  using BodySlot = physics_detail::BodySlot;
  using ColliderSlot = physics_detail::ColliderSlot;
  using HingeSlot = physics_detail::HingeSlot;
  using Contact = physics_detail::Contact;
  using MeshShape = physics_detail::MeshShape;

  struct Filter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // Who a collision object stands for, for filtering.
  struct Owner {
    std::int32_t body = -1;
    int layer = 0;
    bool isStatic = false;
  };

  struct RayCallback;
  struct ExactBoxRay;

  PhysicsHost& host;
  // Bullet's pools of contact manifolds and collision algorithms, sized to
  // what a scene of the game holds at once (it takes from the heap beyond
  // them). The library's defaults, 4096 of each, cost a start-up 4 MB of
  // zeroed pages, most of a headless start.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  std::vector<BodySlot> bodies;
  std::vector<std::int32_t> freeBodies;
  std::vector<ColliderSlot> colliders;
  std::vector<std::int32_t> freeColliders;
  std::vector<HingeSlot> hinges;
  std::vector<std::int32_t> freeHinges;
  std::map<std::string, MeshShape, std::less<>> meshes;
  std::vector<Contact> current, previous;
  std::vector<ContactEvent> events;  // the last step's, in the order they are raised
  // Live dynamic bodies, and triggers riding a body (slots, in no order):
  // what a cast for dynamic bodies may meet.
  std::vector<std::int32_t> dynamicBodies, ridingTriggers;

  std::uint32_t ignored[physics_detail::kLayers] = {};  // bit b of ignored[a]: layers a and b do not meet
  Vec3 gravity{0, -9.81f, 0};
  float dt = 0.02f;
  int bodyCount = 0;
  bool rehomeAll = false;       // some collider may belong to another body now
  bool pending = false;         // some collider waits to enter
  bool compoundsDirty = false;  // some body's compound waits for a rebuild
  bool stepping = false;        // inside stepSimulation: no structural change
  bool hingesPending = false;   // some hinge waits for its bodies
  VehicleSolvers wheels;

  // ---- construction and the step (physics_world.cpp)

  Impl(PhysicsWorld& w, PhysicsHost& h);
  ~Impl();

  void sync();
  static void preTick(btDynamicsWorld* w, btScalar dt);
  void preStep(float step);

  // ---- frames

  static btTransform bodyFrame(const BodySlot& b, const Vec3& position, const Quat& rotation) {
    return bt::transform(position + rotation * (b.com * b.scale), rotation);
  }
  // The collider's frame where its object is now (the host says), and the
  // object's pose and scale with it.
  btTransform colliderFrame(std::int32_t s, Vec3* position = nullptr, Quat* rotation = nullptr,
                            Vec3* scale = nullptr) const;

  BodyId bodyId(std::int32_t s) const { return s >= 0 ? BodyId{s, bodies[s].generation} : BodyId{}; }
  ShapeId shapeId(std::int32_t s) const { return s >= 0 ? ShapeId{s, colliders[s].generation} : ShapeId{}; }
  bool live(BodyId id) const noexcept {
    return id.index >= 0 && static_cast<std::size_t>(id.index) < bodies.size() && bodies[id.index].live &&
           bodies[id.index].generation == id.generation;
  }
  bool live(ShapeId id) const noexcept {
    return id.index >= 0 && static_cast<std::size_t>(id.index) < colliders.size() && colliders[id.index].live &&
           colliders[id.index].generation == id.generation;
  }
  btRigidBody& bodyOf(BodyId id) const { return *bodies[id.index].body; }

  // The live body a collider belongs to, or -1 (the host says).
  std::int32_t homeBody(std::int32_t s) const {
    const BodyId id = host.shapeBody(shapeId(s));
    return live(id) ? id.index : -1;
  }

  // ---- shapes (physics_shapes.cpp)

  const MeshShape* mesh(std::string_view name);
  std::unique_ptr<btCollisionShape> makeShape(std::int32_t s);
  Vec3 unitInertia(const BodySlot& b) const;

  // ---- bodies (physics_bodies.cpp)

  BodyId addBody(const BodyDef& def);
  void removeBody(std::int32_t s);
  void bodyChanged(std::int32_t s, const BodyDef& def);
  void applyMass(BodySlot& b);
  void applyGravity(BodySlot& b);
  void applyGroups(BodySlot& b);
  void setKinematic(std::int32_t s, bool on);
  void shiftCenterOfMass(std::int32_t s, const Vec3& com);
  void rebuildCompound(std::int32_t s);
  void recordStepStart();
  void keepFinite(std::int32_t s);
  void applyForce(BodyId id, const Vec3& f, ForceMode mode);
  void applyTorque(BodyId id, const Vec3& t, ForceMode mode);
  void applyForceAtPosition(BodyId id, const Vec3& f, const Vec3& worldPoint, ForceMode mode);

  // ---- colliders (physics_colliders.cpp)

  ShapeId addCollider(const ShapeDef& def);
  void removeCollider(std::int32_t s);
  void colliderChanged(std::int32_t s, const ShapeDef& def);
  void detach(std::int32_t s, bool rebuildBody);
  void attach(std::int32_t s);

  // ---- hinges (physics_hinges.cpp)

  HingeId addHinge();
  void removeHinge(std::int32_t s);
  void hingeChanged(std::int32_t s);
  void dropHingesOf(std::int32_t body);
  void buildHinges();

  // ---- contacts (physics_contacts.cpp)

  std::int32_t colliderAt(const btCollisionObject& o, int part) const;
  void collectContacts();
  bool valid(std::int32_t s, std::uint32_t inc) const;
  Vec3 velocityAt(std::int32_t collider, const Vec3& point) const;
  void listEvents();

  // ---- filtering and queries (physics_queries.cpp)

  Owner ownerOf(const btCollisionObject& o) const;
  bool layersMeet(int a, int b) const { return !(ignored[a] & (1u << b)); }
  bool mayPair(const btCollisionObject& o0, const btCollisionObject& o1) const;
  bool cast(const Vec3& from, const Vec3& to, std::uint32_t mask, bool triggers, std::int32_t skip, RayHit& hit) const;
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
               RayHit& hit);
  bool raycastIgnoring(const Vec3& from, const Vec3& to, std::int32_t skip, RayHit& hit, std::uint32_t layerMask);
  bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          bool hitTriggers, RayHit& hit);
  bool mayMeetDynamicBody(const Vec3& from, const Vec3& to) const;
  void setGravity(const Vec3& g);
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool layersIgnored(int a, int b) const;
};

}  // namespace dc
