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
//   physics_fall.cpp      the fall-back: fallen bodies put back at their start
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bodies/collider.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"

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
  Ref<Rigidbody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::int32_t> children;  // collider slots, in compound child order
  Vec3 com{0};                         // centre of mass the body frame is at, object space
  Vec3 scale{1};                       // object's lossy scale when the frame was set
  Vec3 unitInertia{1.0f / 6};          // principal inertia per kilogram
  Vec3 seenPosition{0};                // object pose the world last wrote or saw
  Quat seenRotation{1, 0, 0, 0};
  Vec3 stepVelocity{0}, stepAngular{0}, stepCenter{0};  // at the start of the step, for contacts
  btTransform stepFrame = btTransform::getIdentity();   // at the start of the step, for keepFinite
  int layer = 0;
  bool kinematic = false;
  bool solverGravity = false;
  bool shapeDirty = false;
  bool direct = false;    // the body's shape is its one child's, not the compound
  bool badPose = false;   // a non-finite pose was refused and logged
  bool badStep = false;   // a step left it non-finite: put back, logged once
  bool started = false;   // its Rigidbody knows its start pose
  bool lowStart = false;  // it started below the fall limit: left alone, logged once
  bool live = false;
};

enum class Home : std::uint8_t { Pending, None, Static, Trigger, Body };

struct ColliderSlot {
  Ref<Collider> collider;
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
  bool badPose = false;
  bool live = false;
};

// The slots that follow one object's pose, so that a step pushes poses for
// the objects that may have moved and no others: the object's bodies and its
// static and trigger colliders (those with a collision object of their own).
struct PoseWatch {
  Ref<GameObject> object;
  std::vector<std::int32_t> bodies, colliders;
  bool queued = false;  // in the world's list of moved objects
  bool live = false;
};

struct HingeSlot {
  Ref<HingeJoint> hinge;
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

struct PhysicsWorld::Impl final : PoseWatcher {
  using PoseWatch = physics_detail::PoseWatch;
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

  const AssetCatalogue* const* assets;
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
  // Objects told to have moved since the last step (tokens of `watches`), and
  // the slots they stand for, reused each step. Each is reserved for all
  // there are, so telling and pushing never allocate.
  std::vector<PoseWatch> watches;
  std::vector<std::int32_t> freeWatches;
  std::vector<std::int32_t> moved;
  std::vector<std::int32_t> movedBodies, movedColliders;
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
  std::unique_ptr<WheelSystem> wheels;
  bool fallOn = false;  // the fall-back (physics_fall.cpp)
  float fallLimit = 0;
  std::vector<std::int32_t> fallGroup;  // scratch: the bodies put back together

  // ---- construction and the step (physics_world.cpp)

  explicit Impl(const AssetCatalogue* const* a);
  ~Impl();

  void sync();
  static void preTick(btDynamicsWorld* w, btScalar dt);
  void preStep(float step);

  // ---- frames

  static btTransform bodyFrame(const BodySlot& b, const Vec3& position, const Quat& rotation) {
    return bt::transform(position + rotation * (b.com * b.scale), rotation);
  }
  static btTransform colliderFrame(const Collider& c) {
    const GameObject& go = c.gameObject();
    return bt::transform(go.transformPoint(c.center()), go.rotation());
  }

  Rigidbody& rigidbody(const BodySlot& b) const { return *b.rb.get(); }
  btRigidBody& bodyOf(const Rigidbody& rb) const { return *bodies[rb.physicsSlot()].body; }

  // The live body a collider belongs to, or -1.
  std::int32_t homeBody(const Collider& c) const {
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->physicsSlot() >= 0 ? rb->physicsSlot() : -1;
  }

  // ---- shapes (physics_shapes.cpp)

  const MeshShape* mesh(std::string_view name);
  std::unique_ptr<btCollisionShape> makeShape(const Collider& c);
  Vec3 unitInertia(const BodySlot& b) const;

  // ---- bodies (physics_bodies.cpp)

  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodyChanged(Rigidbody& rb);
  void applyMass(BodySlot& b);
  void applyGravity(BodySlot& b);
  void applyGroups(BodySlot& b);
  void setKinematic(BodySlot& b, bool on);
  void shiftCenterOfMass(std::int32_t s, const Vec3& com);
  void rebuildCompound(std::int32_t s);
  void watchPose(GameObject& go, bool body, std::int32_t slot);
  void unwatchPose(GameObject& go, bool body, std::int32_t slot);
  void poseMayHaveChanged(std::int32_t token) noexcept override;
  void pushPoses();
  void pushPose(BodySlot& b);
  void pushPose(ColliderSlot& c);
  void recordStepStart();
  void writeBack();
  void keepFinite(BodySlot& b);
  void teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation);
  void applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode);
  void applyTorque(Rigidbody& rb, const Vec3& t, ForceMode mode);
  void applyForceAtPosition(Rigidbody& rb, const Vec3& f, const Vec3& worldPoint, ForceMode mode);

  // ---- colliders (physics_colliders.cpp)

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void detach(std::int32_t s, bool rebuildBody);
  void attach(std::int32_t s);

  // ---- hinges (physics_hinges.cpp)

  void addHinge(HingeJoint& h);
  void removeHinge(HingeJoint& h);
  void hingeChanged(HingeJoint& h);
  void dropHingesOf(std::int32_t body);
  void buildHinges();

  // ---- contacts (physics_contacts.cpp)

  enum class Phase { Enter, Stay, Exit };

  std::int32_t colliderAt(const btCollisionObject& o, int part) const;
  void collectContacts();
  bool valid(std::int32_t s, std::uint64_t serial, std::uint32_t inc) const;
  bool valid(const Contact& c) const;
  Vec3 velocityAt(std::int32_t collider, const Vec3& point) const;
  void raise(Phase phase, const Contact& c, bool sideA);
  void raiseOn(GameObject* target, Phase phase, const Contact& c, bool sideA, const Collision& col);
  void raise(Phase phase, const Contact& c);
  void dispatchContacts();

  // ---- the fall-back (physics_fall.cpp)

  void catchFallen();
  void gatherFallGroup(std::int32_t s);
  void putBack(std::int32_t s);
  bool lowestStaticTop(const GameObject& root, float& top);

  // ---- filtering and queries (physics_queries.cpp)

  Owner ownerOf(const btCollisionObject& o) const;
  bool layersMeet(int a, int b) const { return !(ignored[a] & (1u << b)); }
  bool mayPair(const btCollisionObject& o0, const btCollisionObject& o1) const;
  bool cast(const Vec3& from, const Vec3& to, std::uint32_t mask, bool triggers, std::int32_t skip,
            RaycastHit& hit) const;
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
               RaycastHit& hit);
  bool raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                       std::uint32_t layerMask);
  bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          bool hitTriggers, RaycastHit& hit);
  bool mayMeetDynamicBody(const Vec3& from, const Vec3& to) const;
  void setGravity(const Vec3& g);
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool layersIgnored(int a, int b) const;
};

}  // namespace dc
