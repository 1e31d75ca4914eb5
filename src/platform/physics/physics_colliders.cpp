// Colliders entering and leaving Bullet. A collider's slot is made at once;
// it enters at the next settle (sync), as a child of its body's compound, or
// as its own object when static or a trigger. Leaving bumps its incarnation,
// so its pairs die with it.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

void PhysicsWorld::Impl::addCollider(Collider& c) {
  const std::int32_t s = allocate(colliders, freeColliders);
  ColliderSlot& slot = colliders[s];
  // A reused slot keeps counting its incarnations, so pairs of whatever held
  // it before (the same collider, disabled and enabled again) stay dead.
  const std::uint32_t incarnation = slot.incarnation + 1;
  slot = ColliderSlot{};
  slot.incarnation = incarnation;
  slot.collider = &c;
  slot.serial = c.serial();
  slot.layer = c.gameObject().layer();
  slot.trigger = c.isTrigger();
  slot.live = true;
  c.slot_ = s;
  pending = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  const std::int32_t s = c.slot_;
  if (s < 0) return;
  detach(s, true);
  const std::uint32_t incarnation = colliders[s].incarnation + 1;
  colliders[s] = ColliderSlot{};
  colliders[s].incarnation = incarnation;
  freeColliders.push_back(s);
  c.slot_ = -1;
}

void PhysicsWorld::Impl::colliderChanged(Collider& c) {
  const std::int32_t s = c.slot_;
  if (s < 0) return;
  detach(s, true);
  ColliderSlot& slot = colliders[s];
  slot.shape.reset();
  slot.trigger = c.isTrigger();
}

// Takes a collider out of Bullet; it waits to enter again.
void PhysicsWorld::Impl::detach(std::int32_t s, bool rebuildBody) {
  ColliderSlot& c = colliders[s];
  if (c.object) {
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    if (Collider* col = c.collider.get()) unwatchPose(col->gameObject(), false, s);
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
  world.addCollisionObject(obj.get(), c.trigger ? kTriggerGroup : kStaticGroup, c.trigger ? kTriggerMask : kStaticMask);
  c.object = std::move(obj);
  c.home = c.trigger ? Home::Trigger : Home::Static;
  watchPose(c.collider->gameObject(), false, s);
  if (c.trigger && body >= 0) ridingTriggers.push_back(s);
}

}  // namespace dc
