// Contacts: after a step, the touching pairs of colliders are gathered from
// Bullet's manifolds, sorted by serial, and diffed with the last step's into
// enter, stay and exit events, raised on both sides (lower serial first).
#include <algorithm>
#include <utility>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

bool gone(const GameObject* go) {
  for (; go; go = go->parent())
    if (go->destroyQueued()) return true;
  return false;
}

}  // namespace

// ---- gathering

// The collider slot of a collision object's part, or -1.
std::int32_t PhysicsWorld::Impl::colliderAt(const btCollisionObject& o, int part) const {
  const std::int32_t s = o.getUserIndex();
  if (o.getUserIndex2() == kColliderKind) return s;
  const auto& kids = bodies[s].children;
  if (part >= 0 && part < static_cast<int>(kids.size())) return kids[part];
  return kids.size() == 1 ? kids[0] : -1;
}

void PhysicsWorld::Impl::collectContacts() {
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

// ---- raising

bool PhysicsWorld::Impl::valid(std::int32_t s, std::uint64_t serial, std::uint32_t inc) const {
  const ColliderSlot& c = colliders[s];
  return c.live && c.serial == serial && c.incarnation == inc && c.collider;
}

bool PhysicsWorld::Impl::valid(const Contact& c) const {
  return valid(c.a, c.serialA, c.incA) && valid(c.b, c.serialB, c.incB);
}

Vec3 PhysicsWorld::Impl::velocityAt(std::int32_t collider, const Vec3& point) const {
  const std::int32_t b = colliders[collider].body;
  if (b < 0) return Vec3(0);
  const BodySlot& s = bodies[b];
  return s.stepVelocity + glm::cross(s.stepAngular, point - s.stepCenter);
}

// Raises one phase of a pair on one side: the components of the collider's
// object, then those of its body's object.
void PhysicsWorld::Impl::raise(Phase phase, const Contact& c, bool sideA) {
  // A handler on the first side (or of an earlier pair) may have taken
  // either collider out of the world: its slot no longer names it.
  if (!valid(c)) return;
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

void PhysicsWorld::Impl::raiseOn(GameObject* target, Phase phase, const Contact& c, bool sideA, const Collision& col) {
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

void PhysicsWorld::Impl::raise(Phase phase, const Contact& c) {
  raise(phase, c, true);
  raise(phase, c, false);
}

// ---- dispatch

// Last step's pairs against this step's, in key order: enter, stay, exit.
// A pair whose collider left the world since is dropped without an exit.
void PhysicsWorld::Impl::dispatchContacts() {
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

}  // namespace dc
