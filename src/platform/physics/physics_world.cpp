// The physics world: its construction, the order of a fixed step and the
// public functions, which hand their work to the Impl's concern files (see
// physics_world_impl.h).
#include "platform/physics/physics_world.h"

#include <glm/glm.hpp>

#include "platform/core/engine_services.h"
#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

WheelSystemFactory g_wheelFactory = nullptr;

}  // namespace

// ---- the world -----------------------------------------------------------------

PhysicsWorld::Impl::Impl(const AssetCatalogue* const* a) : assets(a) {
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
  fallGroup.reserve(8);
}

PhysicsWorld::Impl::~Impl() {
  for (PoseWatch& w : watches)
    if (GameObject* g = w.object.get(); w.live && g && g->poseWatcher() == this) g->setPoseWatcher(nullptr, -1);
  wheels.reset();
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

void PhysicsWorld::Impl::preTick(btDynamicsWorld* w, btScalar dt) {
  static_cast<Impl*>(w->getWorldUserInfo())->preStep(dt);
}

void PhysicsWorld::Impl::preStep(float step) {
  for (BodySlot& b : bodies) {
    if (!b.live || b.kinematic) continue;
    const Rigidbody& rb = rigidbody(b);
    if (rb.drag() > 0) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + rb.drag() * step));
    if (rb.angularDrag() > 0) b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + rb.angularDrag() * step));
  }
  if (wheels) wheels->preStep(step);
}

// ---- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(&assets_)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() { return EngineServices::bound().physics(); }
PhysicsWorld* PhysicsWorld::currentOrNull() noexcept {
  EngineServices* e = EngineServices::boundOrNull();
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
  if (w.fallOn) w.catchFallen();
  w.collectContacts();
  w.dispatchContacts();
}

// ---- components

void PhysicsWorld::addBody(Rigidbody& rb) { impl_->addBody(rb); }
void PhysicsWorld::removeBody(Rigidbody& rb) { impl_->removeBody(rb); }
void PhysicsWorld::bodyChanged(Rigidbody& rb) { impl_->bodyChanged(rb); }
void PhysicsWorld::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::removeCollider(Collider& c) { impl_->removeCollider(c); }
void PhysicsWorld::colliderChanged(Collider& c) { impl_->colliderChanged(c); }
void PhysicsWorld::addHinge(HingeJoint& h) { impl_->addHinge(h); }
void PhysicsWorld::removeHinge(HingeJoint& h) { impl_->removeHinge(h); }
void PhysicsWorld::hingeChanged(HingeJoint& h) { impl_->hingeChanged(h); }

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

void PhysicsWorld::applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode) { impl_->applyForce(rb, f, mode); }
void PhysicsWorld::applyTorque(Rigidbody& rb, const Vec3& t, ForceMode mode) { impl_->applyTorque(rb, t, mode); }
void PhysicsWorld::applyForceAtPosition(Rigidbody& rb, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  impl_->applyForceAtPosition(rb, f, worldPoint, mode);
}

void PhysicsWorld::teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation) {
  impl_->teleport(rb, position, rotation);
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

bool PhysicsWorld::solverAppliesGravity(const Rigidbody& rb) const {
  return rb.physicsSlot() >= 0 && impl_->bodies[rb.physicsSlot()].solverGravity;
}

bool PhysicsWorld::raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                                   std::uint32_t layerMask) const {
  return impl_->raycastIgnoring(from, to, skip, hit, layerMask);
}

// ---- queries

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit) const {
  return impl_->raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers, hit);
}

bool PhysicsWorld::raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, RaycastHit& hit) const {
  return impl_->raycastDynamicBody(origin, direction, maxDistance, layerMask, queriesHitTriggers, hit);
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->setGravity(g); }
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) { impl_->ignoreLayerCollision(a, b, ignore); }
bool PhysicsWorld::layersIgnored(int a, int b) const { return impl_->layersIgnored(a, b); }

int PhysicsWorld::bodyCount() const noexcept { return impl_->bodyCount; }
int PhysicsWorld::contactPairCount() const noexcept { return static_cast<int>(impl_->previous.size()); }

}  // namespace dc
