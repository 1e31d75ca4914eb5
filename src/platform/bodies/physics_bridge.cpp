// The bridge: components in and out of the physics world, the order of a
// step, the world's questions about the scene, and the contact events raised
// on the components.
#include "platform/bodies/physics_bridge.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/mesh_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/engine_services.h"
#include "platform/core/log.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {

namespace {

bool finitePose(const Vec3& p, const Quat& q) { return isFinite(p) && isFinite(q); }

bool gone(const GameObject* go) {
  for (; go; go = go->parent())
    if (go->destroyQueued()) return true;
  return false;
}

FrictionCurve curveOf(const WheelFrictionCurve& c) {
  return FrictionCurve{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness};
}

template <class Entry>
Entry& entryAt(std::vector<Entry>& table, std::int32_t index) {
  if (static_cast<std::size_t>(index) >= table.size()) table.resize(static_cast<std::size_t>(index) + 1);
  return table[static_cast<std::size_t>(index)];
}

std::uint64_t keyOf(const Rigidbody& rb) {
  const ObjectHandle h = rb.handle();
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

}  // namespace

PhysicsBridge::PhysicsBridge() { fallGroup_.reserve(8); }

PhysicsBridge::~PhysicsBridge() {
  for (PoseWatch& w : watches_)
    if (GameObject* g = w.object.get(); w.live && g && g->poseWatcher() == this) g->setPoseWatcher(nullptr, -1);
}

PhysicsBridge& PhysicsBridge::current() { return EngineServices::bound().physics(); }
PhysicsBridge* PhysicsBridge::currentOrNull() noexcept {
  EngineServices* e = EngineServices::boundOrNull();
  return e ? &e->physics() : nullptr;
}
PhysicsBridge* PhysicsBridge::of(const GameObject& object) noexcept {
  EngineServices* e = object.engineOrNull();
  return e ? &e->physics() : nullptr;
}

// ---- the step

void PhysicsBridge::step(float dt) {
  world_.settle();
  pushPoses();
  takeStarts();
  wheelsIn();
  world_.step(dt);
  writeBack();
  if (fallOn_) catchFallen();
  wheelsOut();
  dispatchContacts();
}

// A body's start pose (the fall-back's) is taken in the first step it is in
// with a finite pose: after the frame's starts, so a script that places it
// as it comes out has placed it.
void PhysicsBridge::takeStarts() {
  for (const BodyEntry& e : bodies_) {
    if (!e.id.valid() || !e.rb) continue;  // a body gone without leaving reads as empty
    Rigidbody& rb = *e.rb.get();
    if (rb.hasStart_) continue;
    Vec3 p;
    Quat q;
    world_.seenPose(e.id, p, q);
    if (!finitePose(p, q)) continue;
    rb.startPosition_ = p;
    rb.startRotation_ = q;
    rb.hasStart_ = true;
  }
}

// Dynamic bodies write their pose to their objects.
void PhysicsBridge::writeBack() {
  for (const BodyEntry& e : bodies_) {
    if (!e.id.valid() || !e.rb || world_.isKinematic(e.id)) continue;
    Vec3 p;
    Quat q;
    world_.bodyPose(e.id, p, q);
    if (!finitePose(p, q)) continue;
    GameObject& go = e.rb->gameObject();
    go.setRotation(q);
    go.setPosition(p);
    world_.bodyWritten(e.id, go.position(), go.rotation());
  }
}

// ---- bodies

BodyDef PhysicsBridge::bodyDef(const Rigidbody& rb) const {
  BodyDef d;
  d.kinematic = rb.isKinematic();
  d.mass = rb.mass();
  d.useGravity = rb.useGravity();
  d.drag = rb.drag();
  d.angularDrag = rb.angularDrag();
  d.centerOfMass = rb.centerOfMass();
  return d;
}

void PhysicsBridge::addBody(Rigidbody& rb) {
  GameObject& go = rb.gameObject();
  BodyDef d = bodyDef(rb);
  d.scale = go.lossyScale();
  d.layer = go.layer();
  d.position = go.position();
  d.rotation = go.rotation();
  d.velocity = rb.velocity_;
  d.angularVelocity = rb.angularVelocity_;
  d.key = keyOf(rb);
  const BodyId id = world_.addBody(d);
  rb.id_ = id;
  BodyEntry& e = entryAt(bodies_, id.index);
  e = BodyEntry{};
  e.rb = &rb;
  e.id = id;
  watchPose(go, true, id.index);
}

void PhysicsBridge::removeBody(Rigidbody& rb) {
  const BodyId id = rb.id_;
  if (!world_.isLive(id)) return;
  rb.velocity_ = world_.velocity(id);
  rb.angularVelocity_ = world_.angularVelocity(id);
  world_.removeBody(id);
  unwatchPose(rb.gameObject(), true, id.index);
  bodies_[static_cast<std::size_t>(id.index)] = BodyEntry{};
  rb.id_ = {};
}

void PhysicsBridge::bodyChanged(Rigidbody& rb) { world_.updateBody(rb.id_, bodyDef(rb)); }
void PhysicsBridge::dragChanged(Rigidbody& rb) { world_.setDrag(rb.id_, rb.drag(), rb.angularDrag()); }

void PhysicsBridge::teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation) {
  if (!finitePose(position, rotation)) {
    Log::write("Rigidbody: non-finite pose refused on " + rb.gameObject().path());
    return;
  }
  GameObject& go = rb.gameObject();
  go.setPosition(position);
  go.setRotation(rotation);
  world_.teleport(rb.id_, go.position(), go.rotation());
}

Ref<Rigidbody> PhysicsBridge::rigidbodyOf(BodyId body) const {
  return body.valid() ? bodies_[static_cast<std::size_t>(body.index)].rb : Ref<Rigidbody>();
}

// ---- colliders

ShapeDef PhysicsBridge::shapeDef(const Collider& c) {
  ShapeDef d;
  switch (c.shape()) {
    case Collider::Shape::Box:
      d.kind = ShapeDef::Kind::Box;
      d.size = static_cast<const BoxCollider&>(c).size();
      break;
    case Collider::Shape::Sphere:
      d.kind = ShapeDef::Kind::Sphere;
      d.radius = static_cast<const SphereCollider&>(c).radius();
      break;
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      d.kind = ShapeDef::Kind::Capsule;
      d.radius = cap.radius();
      d.height = cap.height();
      d.axis = cap.direction();
      break;
    }
    case Collider::Shape::Mesh:
      d.kind = ShapeDef::Kind::Mesh;
      d.mesh = static_cast<const MeshCollider&>(c).mesh();
      break;
  }
  d.trigger = c.isTrigger();
  d.layer = c.gameObject().layer();
  d.order = c.serial();
  return d;
}

void PhysicsBridge::addCollider(Collider& c) {
  const ShapeId id = world_.addShape(shapeDef(c));
  c.id_ = id;
  ShapeEntry& e = entryAt(shapes_, id.index);
  e = ShapeEntry{};
  e.collider = &c;
}

void PhysicsBridge::removeCollider(Collider& c) {
  const ShapeId id = c.id_;
  if (!world_.isLive(id)) return;
  world_.removeShape(id);
  shapes_[static_cast<std::size_t>(id.index)] = ShapeEntry{};
  c.id_ = {};
}

// The world keeps the layer it read as the collider entered.
void PhysicsBridge::colliderChanged(Collider& c) { world_.updateShape(c.id_, shapeDef(c)); }

// ---- hinges

void PhysicsBridge::addHinge(HingeJoint& h) {
  const HingeId id = world_.addHinge();
  h.id_ = id;
  entryAt(hinges_, id.index) = &h;
}

void PhysicsBridge::removeHinge(HingeJoint& h) {
  if (!h.id_.valid()) return;
  world_.removeHinge(h.id_);
  hinges_[static_cast<std::size_t>(h.id_.index)] = nullptr;
  h.id_ = {};
}

void PhysicsBridge::hingeChanged(HingeJoint& h) { world_.hingeChanged(h.id_); }

// ---- wheels

void PhysicsBridge::addWheel(WheelCollider& w) {
  const Rigidbody* rb = w.attachedRigidbody();
  if (!rb) {
    Log::write("WheelCollider " + w.gameObject().path() +
               ": no rigid body on its object or above it; the wheel "
               "does nothing");
    return;
  }
  const WheelId id = world_.addWheel(keyOf(*rb));
  w.id_ = id;
  WheelEntry& e = entryAt(wheels_, id.index);
  e = WheelEntry{};
  e.wheel = &w;
  e.id = id;
  e.ground = w.hit_.collider ? w.hit_.collider->physicsId() : ShapeId{};
  // The state the collider kept while out of the world carries on.
  WheelState s;
  s.spin = w.spin_;
  s.spinAngle = w.spinAngle_;
  s.rpm = w.rpm_;
  s.compression = w.compression_;
  s.travel = w.travel_;
  s.grounded = w.grounded_;
  s.ground = e.ground;
  s.point = w.hit_.point;
  s.normal = w.hit_.normal;
  s.forwardDir = w.hit_.forwardDir;
  s.sidewaysDir = w.hit_.sidewaysDir;
  s.force = w.hit_.force;
  s.forwardSlip = w.hit_.forwardSlip;
  s.sidewaysSlip = w.hit_.sidewaysSlip;
  world_.wheelState(id) = s;
}

void PhysicsBridge::removeWheel(WheelCollider& w) {
  if (!w.id_.valid()) return;
  world_.removeWheel(w.id_);
  wheels_[static_cast<std::size_t>(w.id_.index)] = WheelEntry{};
  w.id_ = {};
}

// The wheels' set-up, inputs and mounts as the step starts, with the spin
// they carry.
void PhysicsBridge::wheelsIn() {
  for (const WheelEntry& e : wheels_) {
    if (!e.id.valid() || !e.wheel) continue;
    const WheelCollider& c = *e.wheel.get();
    const GameObject& go = c.gameObject();
    WheelDef& d = world_.wheelDef(e.id);
    d.radius = c.radius;
    d.suspensionDistance = c.suspensionDistance;
    d.spring = c.suspensionSpring.spring;
    d.damper = c.suspensionSpring.damper;
    d.targetPosition = c.suspensionSpring.targetPosition;
    d.forwardFriction = curveOf(c.forwardFriction);
    d.sidewaysFriction = curveOf(c.sidewaysFriction);
    d.mass = c.mass;
    d.dampingRate = c.wheelDampingRate;
    d.motorTorque = c.motorTorque_;
    d.brakeTorque = c.brakeTorque_;
    d.steerAngle = c.steerAngle_;
    d.mount = go.transformPoint(c.center);
    d.rotation = go.rotation();
    WheelState& s = world_.wheelState(e.id);
    s.spin = c.spin_;
    s.rpm = c.rpm_;
    s.spinAngle = c.spinAngle_;
  }
}

void PhysicsBridge::wheelsOut() {
  for (WheelEntry& e : wheels_) {
    if (!e.id.valid() || !e.wheel) continue;
    WheelCollider& c = *e.wheel.get();
    const WheelState& s = world_.wheelState(e.id);
    c.grounded_ = s.grounded;
    c.spin_ = s.spin;
    c.rpm_ = s.rpm;
    c.spinAngle_ = s.spinAngle;
    c.compression_ = s.compression;
    c.travel_ = s.travel;
    WheelHit& hit = c.hit_;
    if (!(s.ground == e.ground)) {
      e.ground = s.ground;
      hit.collider = s.ground.valid() ? shapes_[static_cast<std::size_t>(s.ground.index)].collider : Ref<Collider>();
    }
    hit.point = s.point;
    hit.normal = s.normal;
    hit.forwardDir = s.forwardDir;
    hit.sidewaysDir = s.sidewaysDir;
    hit.force = s.force;
    hit.forwardSlip = s.forwardSlip;
    hit.sidewaysSlip = s.sidewaysSlip;
  }
}

// ---- poses

// Each body and each standing-alone collider has its object's pose watched:
// the object tells the bridge when its pose may have changed (see
// PoseWatcher), so a step looks only at those objects. Every slot's pose is
// read as it starts watching, and a step reads the pose of every object it
// was told about, so an object not told about since has not moved.
void PhysicsBridge::watchPose(GameObject& go, bool body, std::int32_t slot) {
  std::int32_t t = go.poseWatcher() == this ? go.poseWatchToken() : -1;
  if (t < 0) {
    if (!freeWatches_.empty()) {
      t = freeWatches_.back();
      freeWatches_.pop_back();
    } else {
      watches_.emplace_back();
      t = static_cast<std::int32_t>(watches_.size() - 1);
    }
    watches_[static_cast<std::size_t>(t)] = PoseWatch{};
    watches_[static_cast<std::size_t>(t)].object = &go;
    watches_[static_cast<std::size_t>(t)].live = true;
    go.setPoseWatcher(this, t);
    moved_.reserve(watches_.size());
  }
  PoseWatch& w = watches_[static_cast<std::size_t>(t)];
  (body ? w.bodies : w.colliders).push_back(slot);
  movedBodies_.reserve(bodies_.size());
  movedColliders_.reserve(shapes_.size());
}

void PhysicsBridge::unwatchPose(GameObject& go, bool body, std::int32_t slot) {
  if (go.poseWatcher() != this) return;
  const std::int32_t t = go.poseWatchToken();
  PoseWatch& w = watches_[static_cast<std::size_t>(t)];
  std::erase(body ? w.bodies : w.colliders, slot);
  if (!w.bodies.empty() || !w.colliders.empty()) return;
  if (w.queued) std::erase(moved_, t);
  w = PoseWatch{};
  freeWatches_.push_back(t);
  go.setPoseWatcher(nullptr, -1);
}

void PhysicsBridge::poseMayHaveChanged(std::int32_t token) noexcept {
  PoseWatch& w = watches_[static_cast<std::size_t>(token)];
  if (w.queued) return;
  w.queued = true;
  moved_.push_back(token);  // reserved for every watch
}

// Objects moved by game code since the world last wrote or saw them take
// their new pose into the world: bodies in slot order, then colliders in
// slot order, as a pass over every slot would meet them.
void PhysicsBridge::pushPoses() {
  movedBodies_.clear();
  movedColliders_.clear();
  for (const std::int32_t t : moved_) {
    PoseWatch& w = watches_[static_cast<std::size_t>(t)];
    w.queued = false;
    movedBodies_.insert(movedBodies_.end(), w.bodies.begin(), w.bodies.end());
    movedColliders_.insert(movedColliders_.end(), w.colliders.begin(), w.colliders.end());
  }
  moved_.clear();
  std::sort(movedBodies_.begin(), movedBodies_.end());
  std::sort(movedColliders_.begin(), movedColliders_.end());
  for (const std::int32_t s : movedBodies_) pushBodyPose(s);
  for (const std::int32_t s : movedColliders_) pushShapePose(s);
}

void PhysicsBridge::pushBodyPose(std::int32_t s) {
  BodyEntry& e = bodies_[static_cast<std::size_t>(s)];
  if (!e.id.valid()) return;
  const GameObject& go = e.rb->gameObject();
  const Vec3 p = go.position();
  const Quat q = go.rotation();
  Vec3 seenP;
  Quat seenQ;
  world_.seenPose(e.id, seenP, seenQ);
  if (p == seenP && q == seenQ) return;
  if (!finitePose(p, q)) {
    if (!e.badPose) Log::write("Rigidbody: non-finite pose refused on " + go.path());
    e.badPose = true;
    return;
  }
  e.badPose = false;
  world_.moveBody(e.id, p, q);
}

void PhysicsBridge::pushShapePose(std::int32_t s) {
  ShapeEntry& e = shapes_[static_cast<std::size_t>(s)];
  const Collider* c = e.collider.get();
  if (!c || !world_.standsAlone(c->id_)) return;
  const GameObject& go = c->gameObject();
  const Vec3 p = go.position();
  const Quat q = go.rotation();
  if (world_.shapeAt(c->id_, p, q)) return;
  if (!finitePose(p, q)) {
    if (!e.badPose) Log::write("Collider: non-finite pose refused on " + go.path());
    e.badPose = true;
    return;
  }
  e.badPose = false;
  world_.moveShape(c->id_, p, q, go.transformPoint(c->center()));
}

// ---- the world's host

void PhysicsBridge::bodyObject(BodyId body, Vec3& position, Quat& rotation, Vec3& scale) const {
  const Rigidbody* rb = bodies_[static_cast<std::size_t>(body.index)].rb.get();
  if (!rb) return;  // gone without leaving: the world keeps what it had
  const GameObject& go = rb->gameObject();
  position = go.position();
  rotation = go.rotation();
  scale = go.lossyScale();
}

void PhysicsBridge::shapeObject(ShapeId shape, Vec3& position, Quat& rotation, Vec3& center, Vec3& scale) const {
  const Collider* cp = shapes_[static_cast<std::size_t>(shape.index)].collider.get();
  if (!cp) return;  // gone without leaving: the world keeps what it had
  const Collider& c = *cp;
  const GameObject& go = c.gameObject();
  position = go.position();
  rotation = go.rotation();
  center = go.transformPoint(c.center());
  scale = go.lossyScale();
}

BodyId PhysicsBridge::shapeBody(ShapeId shape) const {
  const Rigidbody* rb = shapes_[static_cast<std::size_t>(shape.index)].collider->attachedRigidbody();
  return rb ? rb->id_ : BodyId{};
}

bool PhysicsBridge::hingeBuild(HingeId hinge, HingeBuild& out, bool& never) const {
  const HingeJoint& joint = *hinges_[static_cast<std::size_t>(hinge.index)].get();
  const Rigidbody* own = joint.getComponent<Rigidbody>();
  const Rigidbody* other = joint.connectedBody();
  if (!own || !own->id_.valid() || (other && !other->id_.valid())) return false;  // waits for its bodies
  if (other == own) {  // refused when loaded; ignored when made in code
    never = true;
    return false;
  }
  const GameObject& go = joint.gameObject();
  out.a = own->id_;
  out.b = other ? other->id_ : BodyId{};
  out.pivot = go.transformPoint(joint.anchor());
  const Vec3 axisLocal = glm::length(joint.axis()) > 0 ? glm::normalize(joint.axis()) : Vec3(1, 0, 0);
  out.axis = go.rotation() * axisLocal;
  out.useLimits = joint.useLimits();
  out.minDegrees = joint.minLimit();
  out.maxDegrees = joint.maxLimit();
  return true;
}

bool PhysicsBridge::meshData(std::string_view name, std::span<const float>& vertices,
                             std::span<const int>& triangles) const {
  if (!assets_) return false;
  const auto it = assets_->meshes.find(name);
  if (it == assets_->meshes.end()) return false;
  vertices = it->second.vertices;
  triangles = it->second.triangles;
  return true;
}

void PhysicsBridge::shapeStandsAlone(ShapeId shape, bool on) {
  Collider* c = shapes_[static_cast<std::size_t>(shape.index)].collider.get();
  if (!c) return;
  if (on)
    watchPose(c->gameObject(), false, shape.index);
  else
    unwatchPose(c->gameObject(), false, shape.index);
}

void PhysicsBridge::noMesh(ShapeId shape) {
  const auto& mc = static_cast<const MeshCollider&>(*shapes_[static_cast<std::size_t>(shape.index)].collider.get());
  Log::write("MeshCollider: no mesh \"" + mc.mesh() + "\" for " + mc.gameObject().path());
}

void PhysicsBridge::putBackNonFinite(BodyId body) {
  Log::write("Rigidbody: non-finite state after a step on " +
             bodies_[static_cast<std::size_t>(body.index)].rb->gameObject().path() + ", put back at rest");
}

// ---- queries

void PhysicsBridge::toHit(const RayHit& in, RaycastHit& out) const {
  out.collider = shapes_[static_cast<std::size_t>(in.shape.index)].collider;
  out.rigidbody = rigidbodyOf(in.body);
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
}

bool PhysicsBridge::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                            RaycastHit& hit) {
  RayHit h;
  if (!world_.raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers, h)) return false;
  toHit(h, hit);
  return true;
}

bool PhysicsBridge::raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, RaycastHit& hit) {
  RayHit h;
  const bool found = world_.raycastDynamicBody(origin, direction, maxDistance, layerMask, queriesHitTriggers, h);
  if (h.shape.valid()) toHit(h, hit);
  return found;
}

bool PhysicsBridge::raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                                    std::uint32_t layerMask) {
  RayHit h;
  if (!world_.raycastIgnoring(from, to, skip ? skip->id_ : BodyId{}, h, layerMask)) return false;
  toHit(h, hit);
  return true;
}

// ---- contacts

// The step's events in the world's order. A pair whose collider left the
// world since (a handler of an earlier event may take one out) is dropped
// without an event.
void PhysicsBridge::dispatchContacts() {
  for (const ContactEvent& e : world_.contactEvents()) {
    if (!world_.contactLive(e)) continue;
    raise(e, true);
    raise(e, false);
  }
}

// Raises one phase of a pair on one side: the components of the collider's
// object, then those of its body's object.
void PhysicsBridge::raise(const ContactEvent& e, bool sideA) {
  // A handler on the first side (or of an earlier pair) may have taken
  // either collider out of the world: its slot no longer names it.
  if (!world_.contactLive(e)) return;
  const ShapeId self = sideA ? e.a : e.b;
  GameObject* own = &shapes_[static_cast<std::size_t>(self.index)].collider->gameObject();
  GameObject* bodyObject = nullptr;
  if (const BodyId b = world_.shapeBody(self); b.valid())
    bodyObject = &bodies_[static_cast<std::size_t>(b.index)].rb->gameObject();
  Collision col;
  bool made = e.trigger;  // a trigger's handlers take the other collider only
  raiseOn(own, e, sideA, col, made);
  if (bodyObject && bodyObject != own) raiseOn(bodyObject, e, sideA, col, made);
}

// What the other side is, as the handlers hear it: made for the first one
// (nothing a handler can do changes it while the pair is live).
void PhysicsBridge::describe(const ContactEvent& e, bool sideA, Collision& col) const {
  const ShapeId self = sideA ? e.a : e.b, other = sideA ? e.b : e.a;
  Collider& o = *shapes_[static_cast<std::size_t>(other.index)].collider.get();
  col.gameObject = &o.gameObject();
  col.collider = &o;
  col.rigidbody = rigidbodyOf(world_.shapeBody(other));
  col.relativeVelocity = world_.contactVelocity(other, e.point) - world_.contactVelocity(self, e.point);
  col.point = e.point;
  col.normal = sideA ? e.normal : -e.normal;
}

// Components without a handler for the event are passed over; before each
// handler, the pair and the target are checked again: an earlier handler
// may have ended either.
void PhysicsBridge::raiseOn(GameObject* target, const ContactEvent& e, bool sideA, Collision& col, bool& made) {
  using Phase = ContactEvent::Phase;
  const Ref<GameObject> ref(target);
  const std::uint32_t want = e.trigger ? hook::Trigger : hook::Collision;
  for (std::size_t i = 0;; ++i) {
    if (!ref || i >= target->components().size()) return;
    Component* comp = target->components()[i].get();
    if (comp->destroyQueued() || !(comp->classInfo().hooks & want)) continue;
    if (!world_.contactLive(e) || gone(target)) return;
    if (!made) {
      describe(e, sideA, col);
      made = true;
    }
    if (e.trigger) {
      Collider& other = *shapes_[static_cast<std::size_t>((sideA ? e.b : e.a).index)].collider.get();
      if (e.phase == Phase::Enter)
        comp->onTriggerEnter(other);
      else if (e.phase == Phase::Stay)
        comp->onTriggerStay(other);
      else
        comp->onTriggerExit(other);
    } else if (e.phase == Phase::Enter) {
      comp->onCollisionEnter(col);
    } else if (e.phase == Phase::Stay) {
      comp->onCollisionStay(col);
    } else {
      comp->onCollisionExit(col);
    }
  }
}

}  // namespace dc
