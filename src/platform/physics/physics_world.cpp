#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/services/log.h"

namespace dc {

namespace {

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

WheelSystemFactory g_wheelFactory = nullptr;

bool finitePose(const Vec3& p, const Quat& q) { return bt::finite(p) && bt::finite(q); }
bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool finiteFrame(const btTransform& t) {
  const btMatrix3x3& r = t.getBasis();
  return finite(t.getOrigin()) && finite(r[0]) && finite(r[1]) && finite(r[2]);
}

bool isIdentity(const btTransform& t) {
  constexpr btScalar kEpsilon = 1e-6f;
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < kEpsilon * kEpsilon && std::abs(q.w()) > 1 - kEpsilon;
}

std::string where(const Component& c) { return c.gameObject().path(); }

}  // namespace

// ---- slots ---------------------------------------------------------------------

namespace {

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
  bool direct = false;   // the body's shape is its one child's, not the compound
  bool badPose = false;  // a non-finite pose was refused and logged
  bool badStep = false;  // a step left it non-finite: put back, logged once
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

}  // namespace

// ---- the world -----------------------------------------------------------------

struct PhysicsWorld::Impl {
  struct Filter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
      if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
      return impl->mayPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                           *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  // Who a collision object stands for, for filtering.
  struct Owner {
    std::int32_t body = -1;
    int layer = 0;
    bool isStatic = false;
  };

  const AssetCatalogue* const* assets;
  btDefaultCollisionConfiguration config;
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

  std::uint32_t ignored[kLayers] = {};  // bit b of ignored[a]: layers a and b do not meet
  Vec3 gravity{0, -9.81f, 0};
  float dt = 0.02f;
  int bodyCount = 0;
  bool rehomeAll = false;       // some collider may belong to another body now
  bool pending = false;         // some collider waits to enter
  bool compoundsDirty = false;  // some body's compound waits for a rebuild
  bool stepping = false;        // inside stepSimulation: no structural change
  bool hingesPending = false;   // some hinge waits for its bodies
  std::unique_ptr<WheelSystem> wheels;

  explicit Impl(const AssetCatalogue* const* a) : assets(a) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(bt::vec(gravity));
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = kSolverIterations;
    info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world.setInternalTickCallback(&Impl::preTick, this, true);
    current.reserve(64);
    previous.reserve(64);
  }

  ~Impl() {
    wheels.reset();
    for (auto& h : hinges)
      if (h.constraint) world.removeConstraint(h.constraint.get());
    for (auto& c : colliders)
      if (c.object) world.removeCollisionObject(c.object.get());
    for (auto& b : bodies)
      if (b.body) world.removeRigidBody(b.body.get());
  }

  // ---- filtering

  Owner ownerOf(const btCollisionObject& o) const {
    const std::int32_t s = o.getUserIndex();
    if (o.getUserIndex2() == kBodyKind) return Owner{s, bodies[s].layer, false};
    const ColliderSlot& c = colliders[s];
    return Owner{c.body, c.layer, c.body < 0};
  }

  bool layersMeet(int a, int b) const { return !(ignored[a] & (1u << b)); }

  bool mayPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
    const Owner a = ownerOf(o0), b = ownerOf(o1);
    if (a.isStatic && b.isStatic) return false;
    if (a.body >= 0 && a.body == b.body) return false;
    return layersMeet(a.layer, b.layer);
  }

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

  // ---- shapes

  const MeshShape* mesh(std::string_view name) {
    if (auto it = meshes.find(name); it != meshes.end()) return &it->second;
    const AssetCatalogue* cat = *assets;
    if (!cat) return nullptr;
    auto src = cat->meshes.find(name);
    if (src == cat->meshes.end() || src->second.triangles.empty()) return nullptr;
    MeshShape& m = meshes[std::string(name)];
    m.vertices.assign(src->second.vertices.begin(), src->second.vertices.end());
    m.indices = src->second.triangles;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m.vertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = sizeof(btScalar) == sizeof(float) ? PHY_FLOAT : PHY_DOUBLE;
    m.array = std::make_unique<btTriangleIndexVertexArray>();
    m.array->addIndexedMesh(part, PHY_INTEGER);
    m.shape = std::make_unique<btBvhTriangleMeshShape>(m.array.get(), true);
    return &m;
  }

  std::unique_ptr<btCollisionShape> makeShape(const Collider& c) {
    const Vec3 s = glm::abs(c.gameObject().lossyScale());
    switch (c.shape()) {
      case Collider::Shape::Box: {
        const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size()) * s * 0.5f;
        auto box = std::make_unique<btBoxShape>(bt::vec(half));
        const float smallest = std::min({half.x, half.y, half.z});
        box->setMargin(std::min(0.04f, 0.2f * smallest));
        return box;
      }
      case Collider::Shape::Sphere: {
        const float r = std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(r);
      }
      case Collider::Shape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int axis = cap.direction();
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::abs(cap.radius()) * across;
        const float straight = std::max(0.0f, std::abs(cap.height()) * s[axis] - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
      }
      case Collider::Shape::Mesh: {
        const auto& mc = static_cast<const MeshCollider&>(c);
        const MeshShape* m = mesh(mc.mesh());
        if (!m) {
          Log::write("MeshCollider: no mesh \"" + mc.mesh() + "\" for " + where(c));
          return nullptr;
        }
        return std::make_unique<btScaledBvhTriangleMeshShape>(m->shape.get(), bt::vec(c.gameObject().lossyScale()));
      }
    }
    return nullptr;
  }

  static float volume(const Collider& c, const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 8 * h.x() * h.y() * h.z();
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3 * SIMD_PI * r * r * r;
      }
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& cap = static_cast<const btCapsuleShape&>(shape);
        const float r = cap.getRadius(), h = 2 * cap.getHalfHeight();
        return SIMD_PI * r * r * h + 4.0f / 3 * SIMD_PI * r * r * r;
      }
      default:
        return 0;  // triangle meshes add no mass
    }
  }

  // Principal inertia per kilogram of the body's children, about its centre
  // of mass, from their shapes and volumes (a body without solid shapes gets
  // a 1 m cube's).
  Vec3 unitInertia(const BodySlot& b) const {
    float total = 0;
    for (std::int32_t s : b.children) total += volume(*colliders[s].collider, *colliders[s].shape);
    if (total <= 0) return Vec3(1.0f / 6);
    Vec3 sum(0);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      const ColliderSlot& c = colliders[b.children[i]];
      const float m = volume(*c.collider, *c.shape) / total;
      if (m <= 0) continue;
      btVector3 local;
      c.shape->calculateLocalInertia(m, local);
      const btTransform& t = b.compound->getChildTransform(static_cast<int>(i));
      const btMatrix3x3& r = t.getBasis();
      const btVector3 o = t.getOrigin();
      for (int j = 0; j < 3; ++j) {
        float v = 0;
        for (int k = 0; k < 3; ++k) v += r[j][k] * r[j][k] * local[k];
        sum[j] += v + m * (o.length2() - o[j] * o[j]);
      }
    }
    return glm::max(sum, Vec3(1e-6f));
  }

  // ---- bodies

  void applyMass(BodySlot& b) {
    btRigidBody& body = *b.body;
    const Rigidbody& rb = rigidbody(b);
    if (b.kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      const float mass = rb.mass() > 0 ? rb.mass() : 1e-3f;
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, bt::vec(b.unitInertia * mass));
    }
    body.updateInertiaTensor();
    applyGravity(b);
  }

  void applyGravity(BodySlot& b) {
    const bool on = rigidbody(b).useGravity() && !b.solverGravity && !b.kinematic;
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(on ? bt::vec(gravity) : btVector3(0, 0, 0));
  }

  void applyGroups(BodySlot& b) {
    if (btBroadphaseProxy* p = b.body->getBroadphaseHandle()) {
      p->m_collisionFilterGroup = b.kinematic ? kKinematicGroup : kDynamicGroup;
      p->m_collisionFilterMask = b.kinematic ? kKinematicMask : kDynamicMask;
    }
  }

  void setKinematic(BodySlot& b, bool on) {
    b.kinematic = on;
    applyMass(b);
    btRigidBody& body = *b.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    applyGroups(b);
  }

  // Moves the body frame to a new centre of mass, keeping the pose, the
  // velocity of the material at the pose and the contact points.
  void shiftCenterOfMass(std::int32_t s, const Vec3& com) {
    BodySlot& b = bodies[s];
    btRigidBody& body = *b.body;
    const btVector3 d = bt::vec((com - b.com) * b.scale);
    b.com = com;
    btTransform t = body.getWorldTransform();
    const btVector3 dWorld = t.getBasis() * d;
    body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(dWorld));
    t.setOrigin(t.getOrigin() + dWorld);
    body.setWorldTransform(t);
    btTransform it = body.getInterpolationWorldTransform();
    it.setOrigin(it.getOrigin() + it.getBasis() * d);
    body.setInterpolationWorldTransform(it);
    const int n = b.compound->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
      btTransform ct = b.compound->getChildTransform(i);
      ct.setOrigin(ct.getOrigin() - d);
      b.compound->updateChildTransform(i, ct, i == n - 1);
    }
    for (int i = 0, m = dispatcher.getNumManifolds(); i < m; ++i) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(i);
      const bool first = pm->getBody0() == &body;
      if (!first && pm->getBody1() != &body) continue;
      for (int k = 0; k < pm->getNumContacts(); ++k) {
        btManifoldPoint& pt = pm->getContactPoint(k);
        (first ? pt.m_localPointA : pt.m_localPointB) -= d;
      }
    }
    if (b.direct) rebuildCompound(s);  // the shape is off the centre of mass now
    if (body.getBroadphaseHandle()) world.updateSingleAabb(&body);
    dropHingesOf(s);
  }

  void rebuildCompound(std::int32_t s) {
    BodySlot& b = bodies[s];
    b.shapeDirty = false;
    std::sort(b.children.begin(), b.children.end(),
              [this](std::int32_t x, std::int32_t y) { return colliders[x].serial < colliders[y].serial; });
    const GameObject& go = rigidbody(b).gameObject();
    b.scale = go.lossyScale();
    const Vec3 p = go.position();
    const Quat q = go.rotation();
    btTransform frame = b.body->getWorldTransform();
    if (finitePose(p, q)) {
      frame = bodyFrame(b, p, q);
      b.seenPosition = p;
      b.seenRotation = q;
    }
    const btTransform inv = frame.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      ColliderSlot& c = colliders[b.children[i]];
      c.child = static_cast<int>(i);
      compound->addChildShape(inv * colliderFrame(*c.collider), c.shape.get());
    }
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    // One shape at the centre of mass needs no compound around it (Bullet's
    // compound pairs cost about twice a plain shape's).
    b.direct = b.children.size() == 1 && isIdentity(compound->getChildTransform(0));
    b.body->setCollisionShape(b.direct ? compound->getChildShape(0) : compound.get());
    b.compound = std::move(compound);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.unitInertia = unitInertia(b);
    applyMass(b);
    if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
  }

  // ---- colliders

  // Takes a collider out of Bullet; it waits to enter again.
  void detach(std::int32_t s, bool rebuildBody) {
    ColliderSlot& c = colliders[s];
    if (c.object) {
      world.removeCollisionObject(c.object.get());
      c.object.reset();
    }
    if (c.home == Home::Body) {
      auto& kids = bodies[c.body].children;
      kids.erase(std::find(kids.begin(), kids.end(), s));
      if (rebuildBody) rebuildCompound(c.body);
    }
    c.home = Home::Pending;
    c.body = c.child = -1;
    ++c.incarnation;
    pending = true;
  }

  void attach(std::int32_t s) {
    ColliderSlot& c = colliders[s];
    const Collider& col = *c.collider;
    if (!c.shape) c.shape = makeShape(col);
    if (!c.shape) {
      c.home = Home::None;
      return;
    }
    const std::int32_t body = homeBody(col);
    c.body = body;
    if (!c.trigger && body >= 0) {
      c.home = Home::Body;
      bodies[body].children.push_back(s);
      bodies[body].shapeDirty = true;
      compoundsDirty = true;
      return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape.get());
    obj->setUserIndex(s);
    obj->setUserIndex2(kColliderKind);
    const GameObject& go = col.gameObject();
    c.seenPosition = go.position();
    c.seenRotation = go.rotation();
    if (finitePose(c.seenPosition, c.seenRotation)) obj->setWorldTransform(colliderFrame(col));
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body >= 0) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // Asleep, as Bullet keeps its static bodies: the step then leaves its
      // bounds alone (pushPoses updates them when game code moves it).
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      obj->forceActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    world.addCollisionObject(obj.get(), c.trigger ? kTriggerGroup : kStaticGroup,
                             c.trigger ? kTriggerMask : kStaticMask);
    c.object = std::move(obj);
    c.home = c.trigger ? Home::Trigger : Home::Static;
  }

  // Structural changes since the last step: colliders that changed body,
  // colliders waiting to enter, compounds to rebuild, hinges to build.
  void sync() {
    if (rehomeAll) {
      rehomeAll = false;
      for (std::size_t s = 0; s < colliders.size(); ++s) {
        ColliderSlot& c = colliders[s];
        if (!c.live || c.home == Home::Pending || c.home == Home::None) continue;
        if (homeBody(*c.collider) != c.body) detach(static_cast<std::int32_t>(s), true);
      }
    }
    if (pending) {
      pending = false;
      for (std::size_t s = 0; s < colliders.size(); ++s)
        if (colliders[s].live && colliders[s].home == Home::Pending) attach(static_cast<std::int32_t>(s));
    }
    if (compoundsDirty) {
      compoundsDirty = false;
      for (std::size_t s = 0; s < bodies.size(); ++s)
        if (bodies[s].live && bodies[s].shapeDirty) rebuildCompound(static_cast<std::int32_t>(s));
    }
    if (hingesPending) buildHinges();
  }

  // Objects moved by game code since the world last wrote or saw them take
  // their new pose into Bullet.
  void pushPoses() {
    for (BodySlot& b : bodies) {
      if (!b.live) continue;
      const GameObject& go = rigidbody(b).gameObject();
      const Vec3 p = go.position();
      const Quat q = go.rotation();
      if (p == b.seenPosition && q == b.seenRotation) continue;
      if (!finitePose(p, q)) {
        if (!b.badPose) Log::write("Rigidbody: non-finite pose refused on " + go.path());
        b.badPose = true;
        continue;
      }
      b.badPose = false;
      b.seenPosition = p;
      b.seenRotation = q;
      const btTransform frame = bodyFrame(b, p, q);
      b.body->setWorldTransform(frame);
      if (!b.kinematic) b.body->setInterpolationWorldTransform(frame);
    }
    for (ColliderSlot& c : colliders) {
      if (!c.object) continue;
      const GameObject& go = c.collider->gameObject();
      const Vec3 p = go.position();
      const Quat q = go.rotation();
      if (p == c.seenPosition && q == c.seenRotation) continue;
      if (!finitePose(p, q)) {
        if (!c.badPose) Log::write("Collider: non-finite pose refused on " + go.path());
        c.badPose = true;
        continue;
      }
      c.badPose = false;
      c.seenPosition = p;
      c.seenRotation = q;
      c.object->setWorldTransform(colliderFrame(*c.collider));
      world.updateSingleAabb(c.object.get());
    }
  }

  void recordStepStart() {
    for (BodySlot& b : bodies) {
      if (!b.live) continue;
      b.stepVelocity = bt::vec(b.body->getLinearVelocity());
      b.stepAngular = bt::vec(b.body->getAngularVelocity());
      b.stepCenter = bt::vec(b.body->getWorldTransform().getOrigin());
      b.stepFrame = b.body->getWorldTransform();
    }
  }

  // A body that a step left with a state that is not a number or infinite
  // (extreme masses, sizes, speeds or offsets overflow inside Bullet) goes
  // back where the step found it, at rest (to the world's origin if even that
  // was not finite), with one line the first time.
  void keepFinite(BodySlot& b) {
    btRigidBody& body = *b.body;
    const btTransform& t = body.getWorldTransform();
    if (finiteFrame(t) && finite(body.getLinearVelocity()) && finite(body.getAngularVelocity())) return;
    if (!b.badStep)
      Log::write("Rigidbody: non-finite state after a step on " + where(rigidbody(b)) + ", put back at rest");
    b.badStep = true;
    const btTransform back = finiteFrame(b.stepFrame) ? b.stepFrame : btTransform::getIdentity();
    body.setWorldTransform(back);
    body.setInterpolationWorldTransform(back);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    world.updateSingleAabb(&body);
  }

  // Dynamic bodies write their pose to their objects.
  void writeBack() {
    for (BodySlot& b : bodies) {
      if (!b.live || b.kinematic) continue;
      keepFinite(b);
      const btTransform& t = b.body->getWorldTransform();
      const Quat q = bt::quat(t.getRotation());
      const Vec3 p = bt::vec(t.getOrigin()) - q * (b.com * b.scale);
      if (!finitePose(p, q)) continue;
      GameObject& go = rigidbody(b).gameObject();
      go.setRotation(q);
      go.setPosition(p);
      b.seenPosition = go.position();
      b.seenRotation = go.rotation();
    }
  }

  static void preTick(btDynamicsWorld* w, btScalar dt) { static_cast<Impl*>(w->getWorldUserInfo())->preStep(dt); }

  void preStep(float step) {
    for (BodySlot& b : bodies) {
      if (!b.live || b.kinematic) continue;
      const Rigidbody& rb = rigidbody(b);
      if (rb.drag() > 0) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + rb.drag() * step));
      if (rb.angularDrag() > 0)
        b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + rb.angularDrag() * step));
    }
    if (wheels) wheels->preStep(step);
  }

  // ---- hinges

  void dropHingesOf(std::int32_t body) {
    for (HingeSlot& h : hinges) {
      if (!h.constraint || (h.a != body && h.b != body)) continue;
      world.removeConstraint(h.constraint.get());
      h.constraint.reset();
      h.a = h.b = -1;
      hingesPending = true;
    }
  }

  void buildHinges() {
    hingesPending = false;
    for (HingeSlot& h : hinges) {
      if (!h.live || h.constraint) continue;
      HingeJoint& joint = *h.hinge;
      const Rigidbody* own = joint.getComponent<Rigidbody>();
      const Rigidbody* other = joint.connectedBody();
      if (!own || own->physicsSlot() < 0 || (other && other->physicsSlot() < 0)) {
        hingesPending = true;  // waits for its bodies
        continue;
      }
      if (other == own) continue;  // refused when loaded; ignored when made in code
      const GameObject& go = joint.gameObject();
      const btVector3 pivot = bt::vec(go.transformPoint(joint.anchor()));
      const Vec3 axisLocal = glm::length(joint.axis()) > 0 ? glm::normalize(joint.axis()) : Vec3(1, 0, 0);
      const btVector3 axis = bt::vec(go.rotation() * axisLocal);
      BodySlot& a = bodies[own->physicsSlot()];
      const btTransform& fa = a.body->getWorldTransform();
      const btVector3 pivotA = fa.inverse() * pivot;
      const btVector3 axisA = fa.getBasis().transpose() * axis;
      if (other) {
        BodySlot& b = bodies[other->physicsSlot()];
        const btTransform& fb = b.body->getWorldTransform();
        h.constraint = std::make_unique<btHingeConstraint>(*a.body, *b.body, pivotA, fb.inverse() * pivot, axisA,
                                                           fb.getBasis().transpose() * axis);
        h.b = other->physicsSlot();
      } else {
        h.constraint = std::make_unique<btHingeConstraint>(*a.body, pivotA, axisA);
        h.b = -1;
      }
      h.a = own->physicsSlot();
      if (joint.useLimits()) h.constraint->setLimit(glm::radians(joint.minLimit()), glm::radians(joint.maxLimit()));
      world.addConstraint(h.constraint.get(), true);
    }
  }

  // ---- contacts

  // The collider slot of a collision object's part, or -1.
  std::int32_t colliderAt(const btCollisionObject& o, int part) const {
    const std::int32_t s = o.getUserIndex();
    if (o.getUserIndex2() == kColliderKind) return s;
    const auto& kids = bodies[s].children;
    if (part >= 0 && part < static_cast<int>(kids.size())) return kids[part];
    return kids.size() == 1 ? kids[0] : -1;
  }

  void collectContacts() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        std::int32_t a = colliderAt(*m->getBody0(), pt.m_index0);
        std::int32_t b = colliderAt(*m->getBody1(), pt.m_index1);
        if (a < 0 || b < 0 || a == b) continue;
        Vec3 normal = bt::vec(pt.m_normalWorldOnB);
        if (colliders[a].serial > colliders[b].serial) {
          std::swap(a, b);
          normal = -normal;
        }
        Contact c;
        c.a = a;
        c.b = b;
        c.serialA = colliders[a].serial;
        c.serialB = colliders[b].serial;
        c.incA = colliders[a].incarnation;
        c.incB = colliders[b].incarnation;
        c.order = static_cast<std::uint32_t>(i * 4 + k);
        c.point = bt::vec(pt.getPositionWorldOnB());
        c.normal = normal;
        c.trigger = colliders[a].trigger || colliders[b].trigger;
        current.push_back(c);
      }
    }
    std::sort(current.begin(), current.end(), [](const Contact& x, const Contact& y) {
      if (!x.sameKey(y)) return x.keyBefore(y);
      return x.order < y.order;
    });
    current.erase(
        std::unique(current.begin(), current.end(), [](const Contact& x, const Contact& y) { return x.sameKey(y); }),
        current.end());
  }

  bool valid(std::int32_t s, std::uint64_t serial, std::uint32_t inc) const {
    const ColliderSlot& c = colliders[s];
    return c.live && c.serial == serial && c.incarnation == inc && c.collider;
  }
  bool valid(const Contact& c) const { return valid(c.a, c.serialA, c.incA) && valid(c.b, c.serialB, c.incB); }

  enum class Phase { Enter, Stay, Exit };

  static bool gone(const GameObject* go) {
    for (; go; go = go->parent())
      if (go->destroyQueued()) return true;
    return false;
  }

  Vec3 velocityAt(std::int32_t collider, const Vec3& point) const {
    const std::int32_t b = colliders[collider].body;
    if (b < 0) return Vec3(0);
    const BodySlot& s = bodies[b];
    return s.stepVelocity + glm::cross(s.stepAngular, point - s.stepCenter);
  }

  // Raises one phase of a pair on one side: the components of the collider's
  // object, then those of its body's object.
  void raise(Phase phase, const Contact& c, bool sideA) {
    const std::int32_t self = sideA ? c.a : c.b, other = sideA ? c.b : c.a;
    Collision col;
    if (!c.trigger) {
      Collider& o = *colliders[other].collider;
      col.gameObject = &o.gameObject();
      col.collider = &o;
      col.rigidbody = colliders[other].body >= 0 ? bodies[colliders[other].body].rb : Ref<Rigidbody>();
      col.relativeVelocity = velocityAt(other, c.point) - velocityAt(self, c.point);
      col.point = c.point;
      col.normal = sideA ? c.normal : -c.normal;
    }
    GameObject* own = &colliders[self].collider->gameObject();
    GameObject* bodyObject = nullptr;
    if (const std::int32_t b = colliders[self].body; b >= 0) bodyObject = &rigidbody(bodies[b]).gameObject();
    raiseOn(own, phase, c, sideA, col);
    if (bodyObject && bodyObject != own) raiseOn(bodyObject, phase, c, sideA, col);
  }

  void raiseOn(GameObject* target, Phase phase, const Contact& c, bool sideA, const Collision& col) {
    const Ref<GameObject> ref(target);
    const std::uint32_t want = c.trigger ? hook::Trigger : hook::Collision;
    for (std::size_t i = 0;; ++i) {
      if (!valid(c) || !ref || gone(target) || i >= target->components().size()) return;
      Component* comp = target->components()[i].get();
      if (comp->destroyQueued() || !(comp->classInfo().hooks & want)) continue;
      if (c.trigger) {
        Collider& other = *colliders[sideA ? c.b : c.a].collider;
        if (phase == Phase::Enter)
          comp->onTriggerEnter(other);
        else if (phase == Phase::Stay)
          comp->onTriggerStay(other);
        else
          comp->onTriggerExit(other);
      } else if (phase == Phase::Enter) {
        comp->onCollisionEnter(col);
      } else if (phase == Phase::Stay) {
        comp->onCollisionStay(col);
      } else {
        comp->onCollisionExit(col);
      }
    }
  }

  void raise(Phase phase, const Contact& c) {
    raise(phase, c, true);
    raise(phase, c, false);
  }

  // Last step's pairs against this step's, in key order: enter, stay, exit.
  // A pair whose collider left the world since is dropped without an exit.
  void dispatchContacts() {
    std::size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i].keyBefore(current[j]))) {
        if (valid(previous[i])) raise(Phase::Exit, previous[i]);
        ++i;
      } else if (i == previous.size() || current[j].keyBefore(previous[i])) {
        raise(Phase::Enter, current[j++]);
      } else {
        const bool same = previous[i].incA == current[j].incA && previous[i].incB == current[j].incB;
        raise(same ? Phase::Stay : Phase::Enter, current[j]);
        ++i;
        ++j;
      }
    }
    std::swap(previous, current);
  }

  // ---- ray casts

  struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl& impl;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::int32_t skipBody;
    std::int32_t hitSlot = -1;
    btVector3 normal{0, 1, 0};

    RayCallback(const Impl& i, std::uint32_t mask, bool triggers, std::int32_t skip)
        : impl(i), layerMask(mask), hitTriggers(triggers), skipBody(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const Owner owner = impl.ownerOf(o);
      if (skipBody >= 0 && owner.body == skipBody) return false;
      if (o.getUserIndex2() == kColliderKind) {
        const ColliderSlot& c = impl.colliders[o.getUserIndex()];
        if (c.trigger && !hitTriggers) return false;
        if (!(layerMask & (1u << c.layer))) return false;
      }
      return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const std::int32_t s = impl.colliderAt(*r.m_collisionObject, part);
      if (s < 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      if (!(layerMask & (1u << impl.colliders[s].layer))) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hitSlot = s;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };

  // The broadphase walk of a ray, as the collision world's own, except that a
  // collision object that is one box is met exactly (Bullet's ray-box
  // function in the box's space). Bullet's convex ray cast is an iterative
  // search: centimetres off on a box a few hundred metres across, tilting the
  // normal by milliradians, and it misses some rays outright on a ground of a
  // kilometre or more. Other shapes (spheres, capsules, compounds, meshes) go
  // through Bullet's ray test.
  struct ExactBoxRay : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromT, toT;
    RayCallback& result;

    ExactBoxRay(const btVector3& f, const btVector3& t, RayCallback& cb) : from(f), to(t), result(cb) {
      fromT.setIdentity();
      fromT.setOrigin(from);
      toT.setIdentity();
      toT.setOrigin(to);
      btVector3 dir = to - from;
      dir.normalize();
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
      }
      m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
      if (result.m_closestHitFraction == btScalar(0)) return false;
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
      const btCollisionShape* shape = obj->getCollisionShape();
      const btTransform& pose = obj->getWorldTransform();
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btTransform toLocal = pose.inverse();
        const btVector3 a = toLocal * from, b = toLocal * to;
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // A ray that starts inside the box is Bullet's to answer.
        if (btOutcode(a, half) != 0) {
          btScalar fraction = result.m_closestHitFraction;
          btVector3 normal;
          if (btRayAabb(a, b, -half, half, fraction, normal)) {
            // The function's normal points into the box.
            btCollisionWorld::LocalRayResult hit(obj, nullptr, -normal, fraction);
            result.addSingleResult(hit, false);
          }
          return true;
        }
      }
      btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, pose, result);
      return true;
    }
  };

  bool cast(const Vec3& from, const Vec3& to, std::uint32_t mask, bool triggers, std::int32_t skip,
            RaycastHit& hit) const {
    RayCallback cb(*this, mask, triggers, skip);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    ExactBoxRay ray(bt::vec(from), bt::vec(to), cb);
    // Bullet's broadphase ray walk is not const, though it changes nothing.
    const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(ray.from, ray.to, ray);
    if (cb.hitSlot < 0) return false;
    const ColliderSlot& c = colliders[cb.hitSlot];
    const float f = cb.m_closestHitFraction;
    hit.collider = c.collider;
    hit.rigidbody = c.body >= 0 ? bodies[c.body].rb : Ref<Rigidbody>();
    hit.point = from + (to - from) * f;
    hit.normal = glm::normalize(bt::vec(cb.normal));
    hit.distance = glm::length(to - from) * f;
    return true;
  }
};

// ---- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(&assets_)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() { return Engine::current().physics(); }
PhysicsWorld* PhysicsWorld::currentOrNull() noexcept {
  Engine* e = Engine::currentOrNull();
  return e ? &e->physics() : nullptr;
}

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.dt = dt;
  w.sync();
  w.pushPoses();
  w.recordStepStart();
  w.stepping = true;
  w.world.stepSimulation(dt, 0, dt);
  w.stepping = false;
  w.writeBack();
  w.collectContacts();
  w.dispatchContacts();
}

// ---- components

void PhysicsWorld::addBody(Rigidbody& rb) {
  Impl& w = *impl_;
  const std::int32_t s = allocate(w.bodies, w.freeBodies);
  BodySlot& b = w.bodies[s];
  b = BodySlot{};
  b.rb = &rb;
  b.live = true;
  rb.slot_ = s;
  const GameObject& go = rb.gameObject();
  b.com = rb.centerOfMass();
  b.scale = go.lossyScale();
  b.layer = go.layer();
  b.kinematic = rb.isKinematic();
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(s);
  b.body->setUserIndex2(kBodyKind);
  b.seenPosition = go.position();
  b.seenRotation = go.rotation();
  if (finitePose(b.seenPosition, b.seenRotation)) {
    const btTransform frame = Impl::bodyFrame(b, b.seenPosition, b.seenRotation);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
  }
  w.applyMass(b);
  w.world.addRigidBody(b.body.get(), b.kinematic ? kKinematicGroup : kDynamicGroup,
                       b.kinematic ? kKinematicMask : kDynamicMask);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  if (!b.kinematic) {
    b.body->setLinearVelocity(bt::vec(rb.velocity_));
    b.body->setAngularVelocity(bt::vec(rb.angularVelocity_));
  }
  ++w.bodyCount;
  w.rehomeAll = true;
  w.hingesPending = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  Impl& w = *impl_;
  const std::int32_t s = rb.slot_;
  if (s < 0) return;
  BodySlot& b = w.bodies[s];
  rb.velocity_ = bt::vec(b.body->getLinearVelocity());
  rb.angularVelocity_ = bt::vec(b.body->getAngularVelocity());
  w.dropHingesOf(s);
  for (std::size_t c = 0; c < w.colliders.size(); ++c)
    if (w.colliders[c].live && w.colliders[c].body == s) w.detach(static_cast<std::int32_t>(c), false);
  w.world.removeRigidBody(b.body.get());
  b = BodySlot{};
  w.freeBodies.push_back(s);
  rb.slot_ = -1;
  --w.bodyCount;
  w.rehomeAll = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
  Impl& w = *impl_;
  if (rb.slot_ < 0) return;
  BodySlot& b = w.bodies[rb.slot_];
  if (rb.isKinematic() != b.kinematic) w.setKinematic(b, rb.isKinematic());
  if (rb.centerOfMass() != b.com) w.shiftCenterOfMass(rb.slot_, rb.centerOfMass());
  w.applyMass(b);
}

void PhysicsWorld::addCollider(Collider& c) {
  Impl& w = *impl_;
  const std::int32_t s = allocate(w.colliders, w.freeColliders);
  ColliderSlot& slot = w.colliders[s];
  slot = ColliderSlot{};
  slot.collider = &c;
  slot.serial = c.serial();
  slot.layer = c.gameObject().layer();
  slot.trigger = c.isTrigger();
  slot.live = true;
  c.slot_ = s;
  w.pending = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
  Impl& w = *impl_;
  const std::int32_t s = c.slot_;
  if (s < 0) return;
  w.detach(s, true);
  w.colliders[s] = ColliderSlot{};
  w.freeColliders.push_back(s);
  c.slot_ = -1;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  Impl& w = *impl_;
  const std::int32_t s = c.slot_;
  if (s < 0) return;
  w.detach(s, true);
  ColliderSlot& slot = w.colliders[s];
  slot.shape.reset();
  slot.trigger = c.isTrigger();
}

void PhysicsWorld::addHinge(HingeJoint& h) {
  Impl& w = *impl_;
  const std::int32_t s = allocate(w.hinges, w.freeHinges);
  w.hinges[s] = HingeSlot{};
  w.hinges[s].hinge = &h;
  w.hinges[s].live = true;
  h.slot_ = s;
  w.hingesPending = true;
}

void PhysicsWorld::removeHinge(HingeJoint& h) {
  Impl& w = *impl_;
  const std::int32_t s = h.slot_;
  if (s < 0) return;
  if (w.hinges[s].constraint) w.world.removeConstraint(w.hinges[s].constraint.get());
  w.hinges[s] = HingeSlot{};
  w.freeHinges.push_back(s);
  h.slot_ = -1;
}

void PhysicsWorld::hingeChanged(HingeJoint& h) {
  Impl& w = *impl_;
  if (h.slot_ < 0) return;
  HingeSlot& slot = w.hinges[h.slot_];
  if (slot.constraint) w.world.removeConstraint(slot.constraint.get());
  slot.constraint.reset();
  slot.a = slot.b = -1;
  w.hingesPending = true;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
  Impl& w = *impl_;
  if (!w.wheels && g_wheelFactory) w.wheels = g_wheelFactory(*this);
  if (w.wheels) w.wheels->add(wheel);
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
  if (impl_->wheels) impl_->wheels->remove(wheel);
}

void PhysicsWorld::setWheelSystemFactory(WheelSystemFactory factory) noexcept { g_wheelFactory = factory; }
WheelSystem* PhysicsWorld::wheelSystem() const noexcept { return impl_->wheels.get(); }

// ---- body state

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const { return bt::vec(impl_->bodyOf(rb).getLinearVelocity()); }

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) { impl_->bodyOf(rb).setLinearVelocity(bt::vec(v)); }

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
  return bt::vec(impl_->bodyOf(rb).getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const Vec3& v) {
  impl_->bodyOf(rb).setAngularVelocity(bt::vec(v));
}

Vec3 PhysicsWorld::pointVelocity(const Rigidbody& rb, const Vec3& worldPoint) const {
  const btRigidBody& body = impl_->bodyOf(rb);
  return bt::vec(body.getVelocityInLocalPoint(bt::vec(worldPoint) - body.getWorldTransform().getOrigin()));
}

Vec3 PhysicsWorld::worldCenterOfMass(const Rigidbody& rb) const {
  return bt::vec(impl_->bodyOf(rb).getWorldTransform().getOrigin());
}

namespace {
// The torque that gives a body angular acceleration `a` (or the impulse that
// gives it angular velocity change `a`).
btVector3 inertiaTimes(const btRigidBody& body, const btVector3& a) {
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  const btVector3 local = r.transpose() * a;
  const btVector3& inv = body.getInvInertiaDiagLocal();
  btVector3 out;
  for (int i = 0; i < 3; ++i) out[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
  return r * out;
}
}  // namespace

void PhysicsWorld::applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode) {
  btRigidBody& body = impl_->bodyOf(rb);
  if (body.getInvMass() <= 0) return;
  const btVector3 v = bt::vec(f);
  const btScalar mass = 1 / body.getInvMass();
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(v * mass);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(v * mass);
      break;
  }
}

void PhysicsWorld::applyTorque(Rigidbody& rb, const Vec3& t, ForceMode mode) {
  btRigidBody& body = impl_->bodyOf(rb);
  if (body.getInvMass() <= 0) return;
  const btVector3 v = bt::vec(t);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(v);
      break;
    case ForceMode::Acceleration:
      body.applyTorque(inertiaTimes(body, v));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.applyTorqueImpulse(inertiaTimes(body, v));
      break;
  }
}

void PhysicsWorld::applyForceAtPosition(Rigidbody& rb, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody& body = impl_->bodyOf(rb);
  if (body.getInvMass() <= 0) return;
  const btVector3 rel = bt::vec(worldPoint) - body.getWorldTransform().getOrigin();
  const btScalar mass = 1 / body.getInvMass();
  const btVector3 v = bt::vec(f);
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      body.applyForce(v * mass, rel);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(v * mass, rel);
      break;
  }
}

void PhysicsWorld::teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation) {
  if (!finitePose(position, rotation)) {
    Log::write("Rigidbody: non-finite pose refused on " + rb.gameObject().path());
    return;
  }
  BodySlot& b = impl_->bodies[rb.physicsSlot()];
  GameObject& go = rb.gameObject();
  go.setPosition(position);
  go.setRotation(rotation);
  b.seenPosition = go.position();
  b.seenRotation = go.rotation();
  const btTransform frame = Impl::bodyFrame(b, b.seenPosition, b.seenRotation);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  if (b.body->getBroadphaseHandle()) impl_->world.updateSingleAabb(b.body.get());
}

float PhysicsWorld::hingeAngle(const HingeJoint& h) const {
  const HingeSlot& s = impl_->hinges[h.physicsSlot()];
  return s.constraint ? glm::degrees(static_cast<float>(s.constraint->getHingeAngle())) : 0;
}

// ---- for the vehicle solver

Vec3 PhysicsWorld::applyInverseInertia(const Rigidbody& rb, const Vec3& v) const {
  return bt::vec(impl_->bodyOf(rb).getInvInertiaTensorWorld() * bt::vec(v));
}

float PhysicsWorld::inverseMass(const Rigidbody& rb) const { return impl_->bodyOf(rb).getInvMass(); }

void PhysicsWorld::applyImpulse(Rigidbody& rb, const Vec3& impulse, const Vec3& worldPoint) {
  btRigidBody& body = impl_->bodyOf(rb);
  body.applyImpulse(bt::vec(impulse), bt::vec(worldPoint) - body.getWorldTransform().getOrigin());
}

void PhysicsWorld::bodyPose(const Rigidbody& rb, Vec3& position, Quat& rotation) const {
  const BodySlot& b = impl_->bodies[rb.physicsSlot()];
  const btTransform& t = b.body->getWorldTransform();
  rotation = bt::quat(t.getRotation());
  position = bt::vec(t.getOrigin()) - rotation * (b.com * b.scale);
}

void PhysicsWorld::setSolverAppliesGravity(Rigidbody& rb, bool on) {
  if (rb.physicsSlot() < 0) return;
  BodySlot& b = impl_->bodies[rb.physicsSlot()];
  b.solverGravity = on;
  impl_->applyGravity(b);
}

bool PhysicsWorld::raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                                   std::uint32_t layerMask) const {
  if (!bt::finite(from) || !bt::finite(to)) return false;
  if (!impl_->stepping) impl_->sync();
  return impl_->cast(from, to, layerMask, false, skip ? skip->physicsSlot() : -1, hit);
}

// ---- queries

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit) const {
  const float len = glm::length(direction);
  if (!(maxDistance > 0) || !(len > 0) || !bt::finite(origin) || !bt::finite(direction)) return false;
  if (!impl_->stepping) impl_->sync();
  const float reach = std::min(maxDistance, kMaxRayLength);
  return impl_->cast(origin, origin + direction / len * reach, layerMask, queriesHitTriggers, -1, hit);
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!bt::finite(g)) {
    Log::write("Physics: non-finite gravity refused");
    return;
  }
  impl_->gravity = g;
  impl_->world.setGravity(bt::vec(g));
  for (BodySlot& b : impl_->bodies)
    if (b.live) impl_->applyGravity(b);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->ignored[x] |= 1u << y;
    else
      impl_->ignored[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersIgnored(int a, int b) const {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return !impl_->layersMeet(a, b);
}

int PhysicsWorld::bodyCount() const noexcept { return impl_->bodyCount; }
int PhysicsWorld::contactPairCount() const noexcept { return static_cast<int>(impl_->previous.size()); }

}  // namespace dc
