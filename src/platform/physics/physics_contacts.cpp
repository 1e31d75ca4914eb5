// Contacts: after a step, the touching pairs of shapes are gathered from
// Bullet's manifolds, sorted by order, and diffed with the last step's into
// enter, stay and exit events, handed out in the order they are raised.
#include <algorithm>
#include <utility>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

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
      c.genA = colliders[a].generation;
      c.genB = colliders[b].generation;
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

// ---- events

bool PhysicsWorld::Impl::valid(std::int32_t s, std::uint32_t inc) const {
  const ColliderSlot& c = colliders[s];
  return c.live && c.incarnation == inc;
}

Vec3 PhysicsWorld::Impl::velocityAt(std::int32_t collider, const Vec3& point) const {
  const std::int32_t b = colliders[collider].body;
  if (b < 0) return Vec3(0);
  const BodySlot& s = bodies[b];
  return s.stepVelocity + glm::cross(s.stepAngular, point - s.stepCenter);
}

// Last step's pairs against this step's, in key order: enter, stay, exit.
// Whether a pair is still live is for whoever raises it to ask, as it comes
// to it (a handler of an earlier event may take a shape out of the world).
void PhysicsWorld::Impl::listEvents() {
  events.clear();
  events.reserve(previous.size() + current.size());  // grows with the lists, never per step
  const auto add = [this](ContactEvent::Phase phase, const Contact& c) {
    ContactEvent& e = events.emplace_back();
    e.phase = phase;
    e.trigger = c.trigger;
    e.a = ShapeId{c.a, c.genA};
    e.b = ShapeId{c.b, c.genB};
    e.incarnationA = c.incA;
    e.incarnationB = c.incB;
    e.point = c.point;
    e.normal = c.normal;
  };
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i].keyBefore(current[j]))) {
      add(ContactEvent::Phase::Exit, previous[i]);
      ++i;
    } else if (i == previous.size() || current[j].keyBefore(previous[i])) {
      add(ContactEvent::Phase::Enter, current[j++]);
    } else {
      const bool same = previous[i].incA == current[j].incA && previous[i].incB == current[j].incB;
      add(same ? ContactEvent::Phase::Stay : ContactEvent::Phase::Enter, current[j]);
      ++i;
      ++j;
    }
  }
  std::swap(previous, current);
}

}  // namespace dc
