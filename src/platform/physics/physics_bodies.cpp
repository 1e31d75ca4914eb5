// Rigid bodies: entering and leaving the world, mass and gravity, the
// kinematic switch, the compound of a body's colliders about its centre of
// mass, poses pushed in from game code and written back after a step, and
// forces.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

bool isIdentity(const btTransform& t) {
  constexpr btScalar kEpsilon = 1e-6f;
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < kEpsilon * kEpsilon && std::abs(q.w()) > 1 - kEpsilon;
}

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

// ---- entering and leaving

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
  const std::int32_t s = allocate(bodies, freeBodies);
  BodySlot& b = bodies[s];
  b = BodySlot{};
  b.rb = &rb;
  b.live = true;
  rb.slot_ = s;
  const GameObject& go = rb.gameObject();
  b.com = rb.centerOfMass();
  b.scale = go.lossyScale();
  b.layer = go.layer();
  b.kinematic = rb.isKinematic();
  b.started = rb.hasStart_;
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
    const btTransform frame = bodyFrame(b, b.seenPosition, b.seenRotation);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
  }
  applyMass(b);
  world.addRigidBody(b.body.get(), b.kinematic ? kKinematicGroup : kDynamicGroup,
                     b.kinematic ? kKinematicMask : kDynamicMask);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  if (!b.kinematic) {
    b.body->setLinearVelocity(bt::vec(rb.velocity_));
    b.body->setAngularVelocity(bt::vec(rb.angularVelocity_));
  }
  watchPose(rb.gameObject(), true, s);
  if (!b.kinematic) dynamicBodies.push_back(s);
  ++bodyCount;
  rehomeAll = true;
  hingesPending = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
  const std::int32_t s = rb.slot_;
  if (s < 0) return;
  BodySlot& b = bodies[s];
  rb.velocity_ = bt::vec(b.body->getLinearVelocity());
  rb.angularVelocity_ = bt::vec(b.body->getAngularVelocity());
  dropHingesOf(s);
  for (std::size_t c = 0; c < colliders.size(); ++c)
    if (colliders[c].live && colliders[c].body == s) detach(static_cast<std::int32_t>(c), false);
  world.removeRigidBody(b.body.get());
  unwatchPose(rb.gameObject(), true, s);
  std::erase(dynamicBodies, s);
  b = BodySlot{};
  freeBodies.push_back(s);
  rb.slot_ = -1;
  --bodyCount;
  rehomeAll = true;
}

void PhysicsWorld::Impl::bodyChanged(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  BodySlot& b = bodies[rb.slot_];
  if (rb.isKinematic() != b.kinematic) setKinematic(b, rb.isKinematic());
  if (rb.centerOfMass() != b.com) shiftCenterOfMass(rb.slot_, rb.centerOfMass());
  applyMass(b);
}

// ---- mass, gravity, kinematic

void PhysicsWorld::Impl::applyMass(BodySlot& b) {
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

void PhysicsWorld::Impl::applyGravity(BodySlot& b) {
  const bool on = rigidbody(b).useGravity() && !b.solverGravity && !b.kinematic;
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(on ? bt::vec(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::applyGroups(BodySlot& b) {
  if (btBroadphaseProxy* p = b.body->getBroadphaseHandle()) {
    p->m_collisionFilterGroup = b.kinematic ? kKinematicGroup : kDynamicGroup;
    p->m_collisionFilterMask = b.kinematic ? kKinematicMask : kDynamicMask;
  }
}

void PhysicsWorld::Impl::setKinematic(BodySlot& b, bool on) {
  b.kinematic = on;
  const std::int32_t s = rigidbody(b).physicsSlot();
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

void PhysicsWorld::Impl::rebuildCompound(std::int32_t s) {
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

// ---- poses

// Each body and each static or trigger collider has its object's pose
// watched: the object tells the world when its pose may have changed (see
// PoseWatcher), so a step looks only at those objects. Every slot reads the
// pose as it starts watching, and a step reads the pose of every object it
// was told about, so an object not told about since has not moved.
void PhysicsWorld::Impl::watchPose(GameObject& go, bool body, std::int32_t slot) {
  std::int32_t t = go.poseWatcher() == this ? go.poseWatchToken() : -1;
  if (t < 0) {
    t = allocate(watches, freeWatches);
    watches[static_cast<std::size_t>(t)] = PoseWatch{};
    watches[static_cast<std::size_t>(t)].object = &go;
    watches[static_cast<std::size_t>(t)].live = true;
    go.setPoseWatcher(this, t);
    moved.reserve(watches.size());
  }
  PoseWatch& w = watches[static_cast<std::size_t>(t)];
  (body ? w.bodies : w.colliders).push_back(slot);
  movedBodies.reserve(bodies.size());
  movedColliders.reserve(colliders.size());
}

void PhysicsWorld::Impl::unwatchPose(GameObject& go, bool body, std::int32_t slot) {
  if (go.poseWatcher() != this) return;
  const std::int32_t t = go.poseWatchToken();
  PoseWatch& w = watches[static_cast<std::size_t>(t)];
  std::erase(body ? w.bodies : w.colliders, slot);
  if (!w.bodies.empty() || !w.colliders.empty()) return;
  if (w.queued) std::erase(moved, t);
  w = PoseWatch{};
  freeWatches.push_back(t);
  go.setPoseWatcher(nullptr, -1);
}

void PhysicsWorld::Impl::poseMayHaveChanged(std::int32_t token) noexcept {
  PoseWatch& w = watches[static_cast<std::size_t>(token)];
  if (w.queued) return;
  w.queued = true;
  moved.push_back(token);  // reserved for every watch
}

// Objects moved by game code since the world last wrote or saw them take
// their new pose into Bullet: bodies in slot order, then colliders in slot
// order, as a pass over every slot would meet them.
void PhysicsWorld::Impl::pushPoses() {
  movedBodies.clear();
  movedColliders.clear();
  for (const std::int32_t t : moved) {
    PoseWatch& w = watches[static_cast<std::size_t>(t)];
    w.queued = false;
    movedBodies.insert(movedBodies.end(), w.bodies.begin(), w.bodies.end());
    movedColliders.insert(movedColliders.end(), w.colliders.begin(), w.colliders.end());
  }
  moved.clear();
  std::sort(movedBodies.begin(), movedBodies.end());
  std::sort(movedColliders.begin(), movedColliders.end());
  for (const std::int32_t s : movedBodies) pushPose(bodies[static_cast<std::size_t>(s)]);
  for (const std::int32_t s : movedColliders) pushPose(colliders[static_cast<std::size_t>(s)]);
}

void PhysicsWorld::Impl::pushPose(BodySlot& b) {
  if (!b.live) return;
  const GameObject& go = rigidbody(b).gameObject();
  const Vec3 p = go.position();
  const Quat q = go.rotation();
  if (p == b.seenPosition && q == b.seenRotation) return;
  if (!finitePose(p, q)) {
    if (!b.badPose) Log::write("Rigidbody: non-finite pose refused on " + go.path());
    b.badPose = true;
    return;
  }
  b.badPose = false;
  b.seenPosition = p;
  b.seenRotation = q;
  const btTransform frame = bodyFrame(b, p, q);
  b.body->setWorldTransform(frame);
  if (!b.kinematic) b.body->setInterpolationWorldTransform(frame);
}

void PhysicsWorld::Impl::pushPose(ColliderSlot& c) {
  if (!c.object) return;
  const GameObject& go = c.collider->gameObject();
  const Vec3 p = go.position();
  const Quat q = go.rotation();
  if (p == c.seenPosition && q == c.seenRotation) return;
  if (!finitePose(p, q)) {
    if (!c.badPose) Log::write("Collider: non-finite pose refused on " + go.path());
    c.badPose = true;
    return;
  }
  c.badPose = false;
  c.seenPosition = p;
  c.seenRotation = q;
  c.object->setWorldTransform(colliderFrame(*c.collider));
  world.updateSingleAabb(c.object.get());
}

// Also where a body's start pose is taken (the fall-back's), in the first
// step it is in with a finite pose: after the frame's starts, so a script
// that places it as it comes out has placed it.
void PhysicsWorld::Impl::recordStepStart() {
  for (BodySlot& b : bodies) {
    if (!b.live) continue;
    if (!b.started && finitePose(b.seenPosition, b.seenRotation)) {
      Rigidbody& rb = rigidbody(b);
      rb.startPosition_ = b.seenPosition;
      rb.startRotation_ = b.seenRotation;
      rb.hasStart_ = b.started = true;
    }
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
void PhysicsWorld::Impl::keepFinite(BodySlot& b) {
  btRigidBody& body = *b.body;
  const btTransform& t = body.getWorldTransform();
  if (finiteFrame(t) && finite(body.getLinearVelocity()) && finite(body.getAngularVelocity())) return;
  if (!b.badStep)
    Log::write("Rigidbody: non-finite state after a step on " + rigidbody(b).gameObject().path() +
               ", put back at rest");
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
void PhysicsWorld::Impl::writeBack() {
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

void PhysicsWorld::Impl::teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation) {
  if (!finitePose(position, rotation)) {
    Log::write("Rigidbody: non-finite pose refused on " + rb.gameObject().path());
    return;
  }
  BodySlot& b = bodies[rb.physicsSlot()];
  GameObject& go = rb.gameObject();
  go.setPosition(position);
  go.setRotation(rotation);
  b.seenPosition = go.position();
  b.seenRotation = go.rotation();
  const btTransform frame = bodyFrame(b, b.seenPosition, b.seenRotation);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
}

// ---- forces

void PhysicsWorld::Impl::applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode) {
  btRigidBody& body = bodyOf(rb);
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

void PhysicsWorld::Impl::applyTorque(Rigidbody& rb, const Vec3& t, ForceMode mode) {
  btRigidBody& body = bodyOf(rb);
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

void PhysicsWorld::Impl::applyForceAtPosition(Rigidbody& rb, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody& body = bodyOf(rb);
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
