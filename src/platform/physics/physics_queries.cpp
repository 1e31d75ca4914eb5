// Filtering and queries: which collision objects may pair (groups, bodies,
// the layer matrix), closest-hit ray casts with an exact box test, and the
// world's gravity.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

// ---- filtering

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  return impl->mayPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                       *static_cast<const btCollisionObject*>(p1->m_clientObject));
}

PhysicsWorld::Impl::Owner PhysicsWorld::Impl::ownerOf(const btCollisionObject& o) const {
  const std::int32_t s = o.getUserIndex();
  if (o.getUserIndex2() == kBodyKind) return Owner{s, bodies[s].layer, false};
  const ColliderSlot& c = colliders[s];
  return Owner{c.body, c.layer, c.body < 0};
}

bool PhysicsWorld::Impl::mayPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
  const Owner a = ownerOf(o0), b = ownerOf(o1);
  if (a.isStatic && b.isStatic) return false;
  if (a.body >= 0 && a.body == b.body) return false;
  return layersMeet(a.layer, b.layer);
}

// ---- the layer matrix

void PhysicsWorld::Impl::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  auto set = [&](int x, int y) {
    if (ignore)
      ignored[x] |= 1u << y;
    else
      ignored[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::Impl::layersIgnored(int a, int b) const {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return !layersMeet(a, b);
}

// ---- ray casts

struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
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
namespace {
// What the broadphase's ray walk tests its boxes with, as Bullet's own ray
// test sets it up.
void raySlabs(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& out) {
  btVector3 dir = to - from;
  dir.normalize();
  for (int i = 0; i < 3; ++i) {
    out.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    out.m_signs[i] = out.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
  }
  out.m_lambda_max = dir.dot(to - from);
}

// Whether the broadphase's ray walk would reach this object: the test it
// makes of the object's leaf (its fattened box) and must pass on the way in.
bool walkReaches(const btCollisionObject& o, const btVector3& from, const btBroadphaseRayCallback& slabs) {
  const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
  if (!proxy || !proxy->leaf) return false;
  const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
  btScalar tmin = 1;
  return btRayAabb2(from, slabs.m_rayDirectionInverse, slabs.m_signs, bounds, tmin, 0, slabs.m_lambda_max);
}

// Only for the walk's slab figures.
struct NoRay : btBroadphaseRayCallback {
  bool process(const btBroadphaseProxy*) override { return false; }
};
}  // namespace

struct PhysicsWorld::Impl::ExactBoxRay : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  RayCallback& result;

  ExactBoxRay(const btVector3& f, const btVector3& t, RayCallback& cb) : from(f), to(t), result(cb) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    raySlabs(from, to, *this);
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

bool PhysicsWorld::Impl::cast(const Vec3& from, const Vec3& to, std::uint32_t mask, bool triggers, std::int32_t skip,
                              RayHit& hit) const {
  RayCallback cb(*this, mask, triggers, skip);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  ExactBoxRay ray(bt::vec(from), bt::vec(to), cb);
  // Bullet's broadphase ray walk is not const, though it changes nothing.
  const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(ray.from, ray.to, ray);
  if (cb.hitSlot < 0) return false;
  const ColliderSlot& c = colliders[cb.hitSlot];
  const float f = cb.m_closestHitFraction;
  hit.shape = shapeId(cb.hitSlot);
  hit.body = bodyId(c.body);
  hit.point = from + (to - from) * f;
  hit.normal = glm::normalize(bt::vec(cb.normal));
  hit.distance = glm::length(to - from) * f;
  return true;
}

bool PhysicsWorld::Impl::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                                 bool hitTriggers, RayHit& hit) {
  const float len = glm::length(direction);
  if (!(maxDistance > 0) || !(len > 0) || !isFinite(origin) || !isFinite(direction)) return false;
  if (!stepping) sync();
  const float reach = std::min(maxDistance, kMaxRayLength);
  return cast(origin, origin + direction / len * reach, layerMask, hitTriggers, -1, hit);
}

bool PhysicsWorld::Impl::raycastIgnoring(const Vec3& from, const Vec3& to, std::int32_t skip, RayHit& hit,
                                         std::uint32_t layerMask) {
  if (!isFinite(from) || !isFinite(to)) return false;
  if (!stepping) sync();
  return cast(from, to, layerMask, false, skip, hit);
}

// A dynamic body, or a trigger riding one, that the broadphase walk would
// not reach cannot be the cast's hit: when there is none, the walk is
// skipped.
bool PhysicsWorld::Impl::mayMeetDynamicBody(const Vec3& from, const Vec3& to) const {
  NoRay slabs;
  const btVector3 a = bt::vec(from), b = bt::vec(to);
  raySlabs(a, b, slabs);
  for (const std::int32_t s : dynamicBodies)
    if (walkReaches(*bodies[s].body, a, slabs)) return true;
  for (const std::int32_t s : ridingTriggers) {
    const ColliderSlot& c = colliders[s];
    if (c.object && c.body >= 0 && !bodies[c.body].kinematic && walkReaches(*c.object, a, slabs)) return true;
  }
  return false;
}

bool PhysicsWorld::Impl::raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers, RayHit& hit) {
  const float len = glm::length(direction);
  if (!(maxDistance > 0) || !(len > 0) || !isFinite(origin) || !isFinite(direction)) return false;
  if (!stepping) sync();
  const Vec3 to = origin + direction / len * std::min(maxDistance, kMaxRayLength);
  if (!mayMeetDynamicBody(origin, to)) return false;
  if (!cast(origin, to, layerMask, hitTriggers, -1, hit)) return false;
  return hit.body.valid() && !bodies[hit.body.index].kinematic;
}

// ---- gravity

void PhysicsWorld::Impl::setGravity(const Vec3& g) {
  if (!isFinite(g)) {
    Log::write("Physics: non-finite gravity refused");
    return;
  }
  gravity = g;
  world.setGravity(bt::vec(g));
  for (BodySlot& b : bodies)
    if (b.live) applyGravity(b);
}

}  // namespace dc
