// Rigid bodies: entering and leaving the world, mass and gravity, the
// kinematic switch, the compound of a body's colliders about its centre of
// mass, poses told by the host and read back after a step, and forces.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

// A quaternion and its negative are the same rotation, so the size of w is tested, not its sign. A
// w above 0.999999 lets through a turn of up to about 0.16 degrees. Offsets are compared squared,
// which saves a square root.
bool isIdentity(const btTransform& t) {
  constexpr btScalar kEpsilon = 1e-6f;
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < kEpsilon * kEpsilon && std::abs(q.w()) > 1 - kEpsilon;
}

// The torque that gives a body angular acceleration `a` (or the impulse that
// gives it angular velocity change `a`).
btVector3 inertiaTimes(const btRigidBody& body, const btVector3& a) {
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  // The inertia is diagonal only in the body's own axes, so the vector is turned into them, scaled
  // there and turned back.
  const btVector3 local = r.transpose() * a;
  const btVector3& inv = body.getInvInertiaDiagLocal();
  btVector3 out;
  // An inverse inertia of 0.5 and an acceleration of 3 give a torque of 6. A zero inverse means
  // the axis cannot be spun up, so it yields 0 instead of a division by zero.
  for (int i = 0; i < 3; ++i) out[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
  return r * out;
}

}  // namespace

// ---- entering and leaving

BodyId PhysicsWorld::Impl::addBody(const BodyDef& def) {
  const std::int32_t s = allocate(bodies, freeBodies);
  BodySlot& b = bodies[s];
  const std::uint32_t generation = b.generation;
  b = BodySlot{};
  b.generation = generation;
  b.key = def.key;
  b.mass = def.mass;
  b.useGravity = def.useGravity;
  b.drag = def.drag;
  b.angularDrag = def.angularDrag;
  b.live = true;
  b.com = def.centerOfMass;
  b.scale = def.scale;
  b.layer = def.layer;
  b.kinematic = def.kinematic;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(s);
  b.body->setUserIndex2(kBodyKind);
  b.seenPosition = def.position;
  b.seenRotation = def.rotation;
  if (finitePose(b.seenPosition, b.seenRotation)) {
    const btTransform frame = bodyFrame(b, b.seenPosition, b.seenRotation);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
  }
  applyMass(b);
  world.addRigidBody(b.body.get(), b.kinematic ? kKinematicGroup : kDynamicGroup,
                     b.kinematic ? kKinematicMask : kDynamicMask);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  if (!b.kinematic) {
    b.body->setLinearVelocity(bt::vec(def.velocity));
    b.body->setAngularVelocity(bt::vec(def.angularVelocity));
  }
  if (!b.kinematic) dynamicBodies.push_back(s);
  ++bodyCount;
  rehomeAll = true;
  hingesPending = true;
  const BodyId id{s, generation};
  wheels.bodyEntered(def.key, id);
  return id;
}

void PhysicsWorld::Impl::removeBody(std::int32_t s) {
  BodySlot& b = bodies[s];
  const BodyId id = bodyId(s);
  dropHingesOf(s);
  for (std::size_t c = 0; c < colliders.size(); ++c)
    if (colliders[c].live && colliders[c].body == s) detach(static_cast<std::int32_t>(c), false);
  world.removeRigidBody(b.body.get());
  std::erase(dynamicBodies, s);
  const std::uint32_t generation = b.generation + 1;
  b = BodySlot{};
  b.generation = generation;
  freeBodies.push_back(s);
  --bodyCount;
  rehomeAll = true;
  wheels.bodyLeft(id);
}

void PhysicsWorld::Impl::bodyChanged(std::int32_t s, const BodyDef& def) {
  BodySlot& b = bodies[s];
  b.mass = def.mass;
  b.useGravity = def.useGravity;
  if (def.kinematic != b.kinematic) setKinematic(s, def.kinematic);
  if (def.centerOfMass != b.com) shiftCenterOfMass(s, def.centerOfMass);
  applyMass(b);
}

// ---- mass, gravity, kinematic

void PhysicsWorld::Impl::applyMass(BodySlot& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const float mass = b.mass > 0 ? b.mass : 1e-3f;
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, bt::vec(b.unitInertia * mass));
  }
  body.updateInertiaTensor();
  applyGravity(b);
}

void PhysicsWorld::Impl::applyGravity(BodySlot& b) {
  const bool on = b.useGravity && !b.solverGravity && !b.kinematic;
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(on ? bt::vec(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::applyGroups(BodySlot& b) {
  // A body outside the world has no proxy yet; addBody passes its groups on entry.
  if (btBroadphaseProxy* p = b.body->getBroadphaseHandle()) {
    p->m_collisionFilterGroup = b.kinematic ? kKinematicGroup : kDynamicGroup;
    p->m_collisionFilterMask = b.kinematic ? kKinematicMask : kDynamicMask;
  }
}

void PhysicsWorld::Impl::setKinematic(std::int32_t s, bool on) {
  BodySlot& b = bodies[s];
  b.kinematic = on;
  if (on)
    std::erase(dynamicBodies, s);
  else
    dynamicBodies.push_back(s);
  applyMass(b);
  btRigidBody& body = *b.body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  applyGroups(b);
  // The broadphase tests pairs again only when a box leaves its fattened
  // leaf: without a refresh, pairs the new groups allow (a body back to
  // dynamic on the ground) would come back only after it sank into it.
  // Frozen, it keeps the pairs it had.
  if (!on && body.getBroadphaseHandle()) world.refreshBroadphaseProxy(&body);
}

// ---- centre of mass and compound

// Moves the body frame to a new centre of mass, keeping the pose, the
// velocity of the material at the pose and the contact points.
void PhysicsWorld::Impl::shiftCenterOfMass(std::int32_t s, const Vec3& com) {
  BodySlot& b = bodies[s];
  btRigidBody& body = *b.body;
  // The shift in the body's axes, in world units: a centre moved by 1 along y at scale 2 gives 2.
  const btVector3 d = bt::vec((com - b.com) * b.scale);
  b.com = com;
  btTransform t = body.getWorldTransform();
  const btVector3 dWorld = t.getBasis() * d;
  // The new centre moves as that point of the body already did: a spin of 2 about z with a shift
  // of 1 along x adds 2 along y.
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
    // Children shift the opposite way and so stay put in the world. The bounds are recomputed only
    // with the last child, once for the whole loop.
    b.compound->updateChildTransform(i, ct, i == n - 1);
  }
  // Cached contacts are stored relative to each body's frame, so this body's side of each one
  // shifts too.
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
  // A hinge's pivot is held relative to the frame that just moved, so the existing joints no
  // longer fit.
  dropHingesOf(s);
}

void PhysicsWorld::Impl::rebuildCompound(std::int32_t s) {
  BodySlot& b = bodies[s];
  b.shapeDirty = false;
  std::sort(b.children.begin(), b.children.end(),
            [this](std::int32_t x, std::int32_t y) { return colliders[x].serial < colliders[y].serial; });
  Vec3 p, scale;
  Quat q;
  host.bodyObject(bodyId(s), p, q, scale);
  b.scale = scale;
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
    compound->addChildShape(inv * colliderFrame(b.children[i]), c.shape.get());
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

// ---- poses

// The body's state at the start of the step: for the contacts' relative
// velocities and for keepFinite.
void PhysicsWorld::Impl::recordStepStart() {
  for (BodySlot& b : bodies) {
    if (!b.live) continue;
    b.stepVelocity = bt::vec(b.body->getLinearVelocity());
    b.stepAngular = bt::vec(b.body->getAngularVelocity());
    b.stepCenter = bt::vec(b.body->getWorldTransform().getOrigin());
    // The place keepFinite returns the body to if the step spoils its state.
    b.stepFrame = b.body->getWorldTransform();
  }
}

// A body that a step left with a state that is not a number or infinite
// (extreme masses, sizes, speeds or offsets overflow inside Bullet) goes
// back where the step found it, at rest (to the world's origin if even that
// was not finite), reported the first time.
void PhysicsWorld::Impl::keepFinite(std::int32_t s) {
  BodySlot& b = bodies[s];
  btRigidBody& body = *b.body;
  const btTransform& t = body.getWorldTransform();
  if (finiteFrame(t) && finite(body.getLinearVelocity()) && finite(body.getAngularVelocity())) return;
  if (!b.badStep) host.putBackNonFinite(bodyId(s));
  b.badStep = true;
  const btTransform back = finiteFrame(b.stepFrame) ? b.stepFrame : btTransform::getIdentity();
  body.setWorldTransform(back);
  body.setInterpolationWorldTransform(back);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  world.updateSingleAabb(&body);
}

// ---- forces

void PhysicsWorld::Impl::applyForce(BodyId id, const Vec3& f, ForceMode mode) {
  btRigidBody& body = bodyOf(id);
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

void PhysicsWorld::Impl::applyTorque(BodyId id, const Vec3& t, ForceMode mode) {
  btRigidBody& body = bodyOf(id);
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

void PhysicsWorld::Impl::applyForceAtPosition(BodyId id, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody& body = bodyOf(id);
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

}  // namespace dc

// ---- PhysicsWorld: poses

namespace dc {

using namespace physics_detail;

void PhysicsWorld::seenPose(BodyId body, Vec3& position, Quat& rotation) const {
  const BodySlot& b = impl_->bodies[body.index];
  position = b.seenPosition;
  rotation = b.seenRotation;
}

void PhysicsWorld::bodyPose(BodyId body, Vec3& position, Quat& rotation) const {
  const BodySlot& b = impl_->bodies[body.index];
  const btTransform& t = b.body->getWorldTransform();
  rotation = bt::quat(t.getRotation());
  position = bt::vec(t.getOrigin()) - rotation * (b.com * b.scale);
}

void PhysicsWorld::moveBody(BodyId body, const Vec3& position, const Quat& rotation) {
  BodySlot& b = impl_->bodies[body.index];
  b.seenPosition = position;
  b.seenRotation = rotation;
  const btTransform frame = Impl::bodyFrame(b, position, rotation);
  b.body->setWorldTransform(frame);
  if (!b.kinematic) b.body->setInterpolationWorldTransform(frame);
}

void PhysicsWorld::bodyWritten(BodyId body, const Vec3& position, const Quat& rotation) {
  BodySlot& b = impl_->bodies[body.index];
  b.seenPosition = position;
  b.seenRotation = rotation;
}

void PhysicsWorld::teleport(BodyId body, const Vec3& position, const Quat& rotation) {
  BodySlot& b = impl_->bodies[body.index];
  b.seenPosition = position;
  b.seenRotation = rotation;
  const btTransform frame = Impl::bodyFrame(b, position, rotation);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  if (b.body->getBroadphaseHandle()) impl_->world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::putAtRest(BodyId body, const Vec3& position, const Quat& rotation) {
  BodySlot& b = impl_->bodies[body.index];
  b.seenPosition = position;
  b.seenRotation = rotation;
  const btTransform frame = Impl::bodyFrame(b, position, rotation);
  btRigidBody& bt = *b.body;
  bt.setWorldTransform(frame);
  bt.setInterpolationWorldTransform(frame);
  bt.setLinearVelocity(btVector3(0, 0, 0));
  bt.setAngularVelocity(btVector3(0, 0, 0));
  bt.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  bt.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  bt.clearForces();
  b.stepFrame = frame;
  if (bt.getBroadphaseHandle()) impl_->world.updateSingleAabb(&bt);
  impl_->wheels.bodyPutBack(body);
}

// Parents before children is the caller's to sort; here the order is the
// one the hinges are met in, slot by slot, until no body joins.
void PhysicsWorld::hingedGroup(BodyId body, std::vector<BodyId>& out) const {
  const Impl& w = *impl_;
  out.clear();
  out.push_back(body);
  const auto in = [&](std::int32_t x) {
    return std::find_if(out.begin(), out.end(), [x](BodyId id) { return id.index == x; }) != out.end();
  };
  const auto add = [&](std::int32_t x) {
    if (x >= 0 && w.bodies[x].live && !w.bodies[x].kinematic && !in(x)) out.push_back(w.bodyId(x));
  };
  for (std::size_t known = 0; known != out.size();) {
    known = out.size();
    for (const HingeSlot& h : w.hinges) {
      if (!h.constraint) continue;
      if (in(h.a))
        add(h.b);
      else if (h.b >= 0 && in(h.b))
        add(h.a);
    }
  }
}

}  // namespace dc
