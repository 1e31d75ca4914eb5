// The physics world: its construction, the order of a fixed step and the
// public functions, which hand their work to the Impl's concern files (see
// physics_world_impl.h).
#include "platform/physics/physics_world.h"

#include <glm/glm.hpp>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

// ---- the world -----------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& w, PhysicsHost& h) : host(h), wheels(w) {
  // The filter needs its way back to the Impl before the pair cache can call it.
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(bt::vec(gravity));
  // Bullet then refreshes the bounding boxes of active objects only, so a static or sleeping
  // object that is moved needs its box updated explicitly.
  world.setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_numIterations = kSolverIterations;
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  // Sorts the overlapping pairs before they are dispatched, so the solver does not depend on the
  // order in which the broadphase found them.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // The last argument asks for the call before each tick instead of after it. Passing this makes
  // it the world's user info, which preTick casts back.
  world.setInternalTickCallback(&Impl::preTick, this, true);
  current.reserve(64);
  previous.reserve(64);
  events.reserve(128);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world holds plain pointers to all of these. Hinges go first because they refer to
  // bodies, and everything leaves before the slots that own it are destroyed.
  for (auto& h : hinges)
    if (h.constraint) world.removeConstraint(h.constraint.get());
  for (auto& c : colliders)
    if (c.object) world.removeCollisionObject(c.object.get());
  for (auto& b : bodies)
    if (b.body) world.removeRigidBody(b.body.get());
}

// Structural changes since the last step: colliders that changed body,
// colliders waiting to enter, compounds to rebuild, hinges to build.
void PhysicsWorld::Impl::sync() {
  // The passes run in dependency order: shapes leave wrong bodies, waiting shapes enter, changed
  // compounds are rebuilt, and hinges come last, on settled bodies. Each flag is cleared before
  // its loop, so a request raised during the loop is kept.
  if (rehomeAll) {
    rehomeAll = false;
    for (std::size_t s = 0; s < colliders.size(); ++s) {
      ColliderSlot& c = colliders[s];
      // A pending shape has no place to leave yet; the next pass gives it one.
      if (!c.live || c.home == Home::Pending || c.home == Home::None) continue;
      if (homeBody(static_cast<std::int32_t>(s)) != c.body) detach(static_cast<std::int32_t>(s), true);
    }
  }
  if (pending) {
    pending = false;
    for (std::size_t s = 0; s < colliders.size(); ++s)
      if (colliders[s].live && colliders[s].home == Home::Pending) attach(static_cast<std::int32_t>(s));
  }
  if (compoundsDirty) {
    compoundsDirty = false;
    // Rebuilding here, after all moves, costs one rebuild per body however many of its shapes
    // changed.
    for (std::size_t s = 0; s < bodies.size(); ++s)
      if (bodies[s].live && bodies[s].shapeDirty) rebuildCompound(static_cast<std::int32_t>(s));
  }
  if (hingesPending) buildHinges();
}

void PhysicsWorld::Impl::preTick(btDynamicsWorld* w, btScalar dt) {
  static_cast<Impl*>(w->getWorldUserInfo())->preStep(dt);
}

// Runs inside stepSimulation, before Bullet solves the tick. Drag comes first, so the wheels work
// from velocities that are already damped.
void PhysicsWorld::Impl::preStep(float step) {
  for (BodySlot& b : bodies) {
    if (!b.live || b.kinematic) continue;
    // Dividing slows the body without ever reversing it: drag 100 at a step of 0.02 divides by 3,
    // where multiplying by 1 - drag * step would give -1.
    if (b.drag > 0) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + b.drag * step));
    if (b.angularDrag > 0) b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + b.angularDrag * step));
  }
  wheels.preStep(step);
}

// Asks the host afresh on each call. The returned frame sits at the shape's centre, while position
// is the object's own; a caller passes null for what it does not need.
btTransform PhysicsWorld::Impl::colliderFrame(std::int32_t s, Vec3* position, Quat* rotation, Vec3* scale) const {
  Vec3 p, center, sc;
  Quat q;
  host.shapeObject(shapeId(s), p, q, center, sc);
  if (position) *position = p;
  if (rotation) *rotation = q;
  if (scale) *scale = sc;
  return bt::transform(center, q);
}

// ---- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsHost& host) : impl_(std::make_unique<Impl>(*this, host)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::settle() { impl_->sync(); }

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.dt = dt;
  // Structure must settle before the start state is recorded, so that bodies entering now are part
  // of it, and the recording must precede the simulation that changes the velocities.
  w.sync();
  w.recordStepStart();
  w.stepping = true;
  // With zero substeps Bullet takes one tick of exactly dt and keeps no leftover time. A dt of
  // zero runs no tick, so neither drag nor wheels run.
  w.world.stepSimulation(dt, 0, dt);
  w.stepping = false;
  // Checked before contacts are collected, so these are gathered with bodies already put back.
  // Kinematic bodies are skipped because the solver does not move them.
  for (std::size_t s = 0; s < w.bodies.size(); ++s)
    if (w.bodies[s].live && !w.bodies[s].kinematic) w.keepFinite(static_cast<std::int32_t>(s));
  w.collectContacts();
  w.listEvents();
}

// This is the world's own list, not a copy, so do not hold on to it across a step.
const std::vector<ContactEvent>& PhysicsWorld::contactEvents() const noexcept { return impl_->events; }

bool PhysicsWorld::contactLive(const ContactEvent& e) const noexcept {
  // Liveness is tested first, so an index is used only once its id is known to be good. The
  // incarnations then catch a shape that left and entered again under the same id.
  return impl_->live(e.a) && impl_->live(e.b) && impl_->valid(e.a.index, e.incarnationA) &&
         impl_->valid(e.b.index, e.incarnationB);
}

// ---- bodies

BodyId PhysicsWorld::addBody(const BodyDef& def) { return impl_->addBody(def); }
void PhysicsWorld::removeBody(BodyId body) {
  // A stale id is ignored here, so removing a body twice does no harm.
  if (impl_->live(body)) impl_->removeBody(body.index);
}
bool PhysicsWorld::isLive(BodyId body) const noexcept { return impl_->live(body); }
void PhysicsWorld::updateBody(BodyId body, const BodyDef& def) {
  if (impl_->live(body)) impl_->bodyChanged(body.index, def);
}

// Only the slot changes; preStep reads the new values at the next tick. Bullet's own damping is
// not involved.
void PhysicsWorld::setDrag(BodyId body, float drag, float angularDrag) {
  if (!impl_->live(body)) return;
  BodySlot& b = impl_->bodies[body.index];
  b.drag = drag;
  b.angularDrag = angularDrag;
}

// The index is used unchecked here and in the plain accessors below, so the caller must pass a
// live id.
bool PhysicsWorld::isKinematic(BodyId body) const { return impl_->bodies[body.index].kinematic; }

Vec3 PhysicsWorld::velocity(BodyId body) const { return bt::vec(impl_->bodyOf(body).getLinearVelocity()); }
void PhysicsWorld::setVelocity(BodyId body, const Vec3& v) { impl_->bodyOf(body).setLinearVelocity(bt::vec(v)); }
Vec3 PhysicsWorld::angularVelocity(BodyId body) const { return bt::vec(impl_->bodyOf(body).getAngularVelocity()); }
void PhysicsWorld::setAngularVelocity(BodyId body, const Vec3& v) {
  impl_->bodyOf(body).setAngularVelocity(bt::vec(v));
}

Vec3 PhysicsWorld::pointVelocity(BodyId body, const Vec3& worldPoint) const {
  const btRigidBody& b = impl_->bodyOf(body);
  // Bullet wants the offset from the centre of mass in world axes and returns v + w x r: a spin of
  // (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return bt::vec(b.getVelocityInLocalPoint(bt::vec(worldPoint) - b.getWorldTransform().getOrigin()));
}

Vec3 PhysicsWorld::worldCenterOfMass(BodyId body) const {
  return bt::vec(impl_->bodyOf(body).getWorldTransform().getOrigin());
}

// Computes the frame for a supposed pose from the slot's data; the body itself does not move.
Vec3 PhysicsWorld::centerOfMassAt(BodyId body, const Vec3& position, const Quat& rotation) const {
  return bt::vec(Impl::bodyFrame(impl_->bodies[body.index], position, rotation).getOrigin());
}

void PhysicsWorld::applyForce(BodyId body, const Vec3& f, ForceMode mode) { impl_->applyForce(body, f, mode); }
void PhysicsWorld::applyTorque(BodyId body, const Vec3& t, ForceMode mode) { impl_->applyTorque(body, t, mode); }
void PhysicsWorld::applyForceAtPosition(BodyId body, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  impl_->applyForceAtPosition(body, f, worldPoint, mode);
}

// ---- shapes

ShapeId PhysicsWorld::addShape(const ShapeDef& def) { return impl_->addCollider(def); }
void PhysicsWorld::removeShape(ShapeId shape) {
  if (impl_->live(shape)) impl_->removeCollider(shape.index);
}
void PhysicsWorld::updateShape(ShapeId shape, const ShapeDef& def) {
  if (impl_->live(shape)) impl_->colliderChanged(shape.index, def);
}
bool PhysicsWorld::isLive(ShapeId shape) const noexcept { return impl_->live(shape); }
BodyId PhysicsWorld::shapeBody(ShapeId shape) const { return impl_->bodyId(impl_->colliders[shape.index].body); }
// A solid shape inside a body's compound has no object of its own, so this is false for it.
bool PhysicsWorld::standsAlone(ShapeId shape) const { return impl_->colliders[shape.index].object != nullptr; }

Vec3 PhysicsWorld::contactVelocity(ShapeId shape, const Vec3& point) const {
  return impl_->velocityAt(shape.index, point);
}

// ---- hinges

HingeId PhysicsWorld::addHinge() { return impl_->addHinge(); }
void PhysicsWorld::removeHinge(HingeId hinge) {
  // The generation tells this hinge from a later one that reuses its slot; an id from before the
  // reuse is ignored.
  if (hinge.index >= 0 && impl_->hinges[hinge.index].live && impl_->hinges[hinge.index].generation == hinge.generation)
    impl_->removeHinge(hinge.index);
}
void PhysicsWorld::hingeChanged(HingeId hinge) {
  if (hinge.index >= 0 && impl_->hinges[hinge.index].live && impl_->hinges[hinge.index].generation == hinge.generation)
    impl_->hingeChanged(hinge.index);
}

float PhysicsWorld::hingeAngle(HingeId hinge) const {
  const HingeSlot& s = impl_->hinges[hinge.index];
  // A hinge still waiting for its bodies has no constraint and reads as 0 degrees. Bullet's angle
  // is in radians.
  return s.constraint ? glm::degrees(static_cast<float>(s.constraint->getHingeAngle())) : 0;
}

// ---- wheels

WheelId PhysicsWorld::addWheel(std::uint64_t bodyKey) {
  Impl& w = *impl_;
  BodyId body;
  // If no live body has the key, body stays at its default and the wheel is added all the same;
  // the key goes with it so the body can be matched later.
  for (std::size_t s = 0; s < w.bodies.size(); ++s)
    if (w.bodies[s].live && w.bodies[s].key == bodyKey) body = w.bodyId(static_cast<std::int32_t>(s));
  return w.wheels.add(bodyKey, body);
}

void PhysicsWorld::removeWheel(WheelId wheel) { impl_->wheels.remove(wheel); }

WheelDef& PhysicsWorld::wheelDef(WheelId wheel) { return impl_->wheels.slot(wheel).def; }
WheelState& PhysicsWorld::wheelState(WheelId wheel) { return impl_->wheels.slot(wheel).state; }
const WheelState& PhysicsWorld::wheelState(WheelId wheel) const { return impl_->wheels.slot(wheel).state; }

// ---- for the vehicle solver

float PhysicsWorld::mass(BodyId body) const { return impl_->bodies[body.index].mass; }
bool PhysicsWorld::usesGravity(BodyId body) const { return impl_->bodies[body.index].useGravity; }

Vec3 PhysicsWorld::applyInverseInertia(BodyId body, const Vec3& v) const {
  return bt::vec(impl_->bodyOf(body).getInvInertiaTensorWorld() * bt::vec(v));
}

// Bullet's own value rather than 1 / mass(), so it is 0 for a body that Bullet treats as having
// infinite mass.
float PhysicsWorld::inverseMass(BodyId body) const { return impl_->bodyOf(body).getInvMass(); }

void PhysicsWorld::applyImpulse(BodyId body, const Vec3& impulse, const Vec3& worldPoint) {
  btRigidBody& b = impl_->bodyOf(body);
  // The offset from the centre of mass makes the impulse change spin as well as speed. Both change
  // at once, so a wheel solved later in the same pre-step sees the result.
  b.applyImpulse(bt::vec(impulse), bt::vec(worldPoint) - b.getWorldTransform().getOrigin());
}

void PhysicsWorld::setSolverAppliesGravity(BodyId body, bool on) {
  if (!impl_->live(body)) return;
  BodySlot& b = impl_->bodies[body.index];
  // The flag must be set before applyGravity, which works from the slot.
  b.solverGravity = on;
  impl_->applyGravity(b);
}

bool PhysicsWorld::solverAppliesGravity(BodyId body) const {
  return impl_->live(body) && impl_->bodies[body.index].solverGravity;
}

// ---- queries

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           bool hitTriggers, RayHit& hit) {
  return impl_->raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

bool PhysicsWorld::raycastIgnoring(const Vec3& from, const Vec3& to, BodyId skip, RayHit& hit,
                                   std::uint32_t layerMask) {
  // A dead id becomes -1, no body to skip, so the ray is still cast.
  return impl_->raycastIgnoring(from, to, impl_->live(skip) ? skip.index : -1, hit, layerMask);
}

bool PhysicsWorld::raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, bool hitTriggers, RayHit& hit) {
  return impl_->raycastDynamicBody(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

// Reads the Impl's copy, not Bullet's. The constructor hands that copy to Bullet, so changes go
// through the Impl to keep the two in step.
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->setGravity(g); }
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) { impl_->ignoreLayerCollision(a, b, ignore); }
bool PhysicsWorld::layersIgnored(int a, int b) const { return impl_->layersIgnored(a, b); }

int PhysicsWorld::bodyCount() const noexcept { return impl_->bodyCount; }
int PhysicsWorld::contactPairCount() const noexcept { return static_cast<int>(impl_->previous.size()); }

}  // namespace dc
