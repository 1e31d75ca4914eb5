// Colliders entering and leaving Bullet. A collider's slot is made at once;
// it enters at the next settle (sync), as a child of its body's compound, or
// as its own object when static or a trigger. Leaving bumps its incarnation,
// so its pairs die with it.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

ShapeId PhysicsWorld::Impl::addCollider(const ShapeDef& def) {
  const std::int32_t s = allocate(colliders, freeColliders);
  ColliderSlot& slot = colliders[s];
  // A reused slot keeps counting its incarnations, so pairs of whatever held
  // it before (the same collider, disabled and enabled again) stay dead.
  const std::uint32_t incarnation = slot.incarnation + 1;
  const std::uint32_t generation = slot.generation;
  slot = ColliderSlot{};
  slot.incarnation = incarnation;
  slot.generation = generation;
  slot.def = def;
  slot.serial = def.order;
  slot.layer = def.layer;
  slot.trigger = def.trigger;
  slot.live = true;
  pending = true;
  return ShapeId{s, generation};
}

void PhysicsWorld::Impl::removeCollider(std::int32_t s) {
  detach(s, true);
  const std::uint32_t incarnation = colliders[s].incarnation + 1;
  const std::uint32_t generation = colliders[s].generation + 1;
  colliders[s] = ColliderSlot{};
  colliders[s].incarnation = incarnation;
  colliders[s].generation = generation;
  freeColliders.push_back(s);
}

void PhysicsWorld::Impl::colliderChanged(std::int32_t s, const ShapeDef& def) {
  detach(s, true);
  ColliderSlot& slot = colliders[s];
  slot.shape.reset();
  slot.def = def;
  slot.trigger = def.trigger;
}

// Takes a collider out of Bullet; it waits to enter again.
void PhysicsWorld::Impl::detach(std::int32_t s, bool rebuildBody) {
  ColliderSlot& c = colliders[s];
  if (c.object) {
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    host.shapeStandsAlone(shapeId(s), false);
    if (c.trigger && c.body >= 0) std::erase(ridingTriggers, s);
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

void PhysicsWorld::Impl::attach(std::int32_t s) {
  ColliderSlot& c = colliders[s];
  if (!c.shape) c.shape = makeShape(s);
  if (!c.shape) {
    c.home = Home::None;
    return;
  }
  const std::int32_t body = homeBody(s);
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
  const btTransform frame = colliderFrame(s, &c.seenPosition, &c.seenRotation);
  if (finitePose(c.seenPosition, c.seenRotation)) obj->setWorldTransform(frame);
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (body >= 0) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Asleep, as Bullet keeps its static bodies: the step then leaves its
    // bounds alone (moveShape updates them when game code moves it).
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->forceActivationState(ISLAND_SLEEPING);
  }
  obj->setCollisionFlags(flags);
  world.addCollisionObject(obj.get(), c.trigger ? kTriggerGroup : kStaticGroup, c.trigger ? kTriggerMask : kStaticMask);
  c.object = std::move(obj);
  c.home = c.trigger ? Home::Trigger : Home::Static;
  host.shapeStandsAlone(shapeId(s), true);
  if (c.trigger && body >= 0) ridingTriggers.push_back(s);
}

// ---- PhysicsWorld: standing-alone shapes

bool PhysicsWorld::shapeAt(ShapeId shape, const Vec3& position, const Quat& rotation) const {
  const ColliderSlot& c = impl_->colliders[shape.index];
  return position == c.seenPosition && rotation == c.seenRotation;
}

void PhysicsWorld::moveShape(ShapeId shape, const Vec3& position, const Quat& rotation, const Vec3& center) {
  ColliderSlot& c = impl_->colliders[shape.index];
  if (!c.object) return;
  c.seenPosition = position;
  c.seenRotation = rotation;
  c.object->setWorldTransform(bt::transform(center, rotation));
  impl_->world.updateSingleAabb(c.object.get());
}

bool PhysicsWorld::staticTop(ShapeId shape, float& top) const {
  if (!impl_->live(shape)) return false;
  const ColliderSlot& c = impl_->colliders[shape.index];
  if (c.home != Home::Static || !c.object) return false;
  btVector3 lo, hi;
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
  top = static_cast<float>(hi.y());
  return true;
}

}  // namespace dc
