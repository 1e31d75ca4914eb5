// The fall-back: a dynamic body that falls below the world's fall limit
// (WorldBounds sets it a depth under a scene's lowest ground) goes back to
// its start at rest, together with the bodies that make one vehicle with it.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

namespace {

// To a tenth of a metre, with no "-0.0".
float tenth(float v) {
  const float r = std::round(v * 10) / 10;
  return r == 0 ? 0 : r;
}

std::string point(const Vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", tenth(p.x), tenth(p.y), tenth(p.z)); }

bool isUnder(const GameObject& go, const GameObject& root) {
  for (const GameObject* g = &go; g; g = g->parent())
    if (g == &root) return true;
  return false;
}

int depth(const GameObject& go) {
  int d = 0;
  for (const GameObject* g = go.parent(); g; g = g->parent()) ++d;
  return d;
}

}  // namespace

void PhysicsWorld::setFallLimit(float y) {
  Impl& w = *impl_;
  w.fallOn = std::isfinite(y);
  w.fallLimit = y;
  for (BodySlot& b : w.bodies) b.lowStart = false;  // judged again against the new limit
}

void PhysicsWorld::clearFallLimit() { impl_->fallOn = false; }
bool PhysicsWorld::hasFallLimit() const noexcept { return impl_->fallOn; }
float PhysicsWorld::fallLimit() const noexcept { return impl_->fallLimit; }
bool PhysicsWorld::lowestStaticTop(const GameObject& root, float& top) { return impl_->lowestStaticTop(root, top); }

// After each step's write-back: one compare for each dynamic body, nothing
// for static colliders (they are not bodies).
void PhysicsWorld::Impl::catchFallen() {
  for (std::size_t s = 0; s < bodies.size(); ++s) {
    const BodySlot& b = bodies[s];
    if (!b.live || b.kinematic || b.lowStart || !b.started) continue;
    if (b.body->getWorldTransform().getOrigin().y() < fallLimit) putBack(static_cast<std::int32_t>(s));
  }
}

// The body `s` and every dynamic body hinged to it, directly or through
// others (a tanker's cab and trailer, a tow truck and the car it tows),
// parents before children. Their wheels and the objects under them follow
// their objects.
void PhysicsWorld::Impl::gatherFallGroup(std::int32_t s) {
  fallGroup.clear();
  fallGroup.push_back(s);
  const auto in = [this](std::int32_t x) {
    return std::find(fallGroup.begin(), fallGroup.end(), x) != fallGroup.end();
  };
  const auto add = [&](std::int32_t x) {
    if (x >= 0 && bodies[x].live && !bodies[x].kinematic && !in(x)) fallGroup.push_back(x);
  };
  for (std::size_t known = 0; known != fallGroup.size();) {
    known = fallGroup.size();
    for (const HingeSlot& h : hinges) {
      if (!h.constraint) continue;
      if (in(h.a))
        add(h.b);
      else if (h.b >= 0 && in(h.b))
        add(h.a);
    }
  }
  std::stable_sort(fallGroup.begin(), fallGroup.end(), [this](std::int32_t x, std::int32_t y) {
    return depth(rigidbody(bodies[x]).gameObject()) < depth(rigidbody(bodies[y]).gameObject());
  });
}

// The fallen body goes to its start pose; the rest of its group keeps its
// place relative to it (so a hinge stays whole); all of them at rest, their
// wheels stopped. A body that started below the limit stays where it is.
void PhysicsWorld::Impl::putBack(std::int32_t s) {
  BodySlot& fallen = bodies[s];
  Rigidbody& rb = rigidbody(fallen);
  GameObject& go = rb.gameObject();
  if (bodyFrame(fallen, rb.startPosition_, rb.startRotation_).getOrigin().y() < fallLimit) {
    fallen.lowStart = true;
    Log::write("WorldBounds: " + go.path() + " started below the fall limit, so it is not put back");
    return;
  }
  const Vec3 from = fallen.seenPosition;
  const Quat turn = rb.startRotation_ * glm::inverse(fallen.seenRotation);
  gatherFallGroup(s);
  // Targets from the poses of the write-back (seen*), set parents first: a
  // child's world pose is then read against its parent's new one.
  for (std::int32_t m : fallGroup) {
    const BodySlot& b = bodies[m];
    GameObject& g = rigidbody(b).gameObject();
    g.setPosition(rb.startPosition_ + turn * (b.seenPosition - from));
    g.setRotation(glm::normalize(turn * b.seenRotation));
  }
  for (std::int32_t m : fallGroup) {
    BodySlot& b = bodies[m];
    Rigidbody& body = rigidbody(b);
    const GameObject& g = body.gameObject();
    b.seenPosition = g.position();
    b.seenRotation = g.rotation();
    const btTransform frame = bodyFrame(b, b.seenPosition, b.seenRotation);
    btRigidBody& bt = *b.body;
    bt.setWorldTransform(frame);
    bt.setInterpolationWorldTransform(frame);
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    bt.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    bt.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    bt.clearForces();
    b.stepFrame = frame;
    if (bt.getBroadphaseHandle()) world.updateSingleAabb(&bt);
    if (wheels) wheels->bodyPutBack(body);
  }
  Log::write(fmt::format("WorldBounds: {} fell to {}, put back at its start {}", go.path(), point(from),
                         point(rb.startPosition_)));
}

bool PhysicsWorld::Impl::lowestStaticTop(const GameObject& root, float& top) {
  if (!stepping) sync();
  bool found = false;
  for (const ColliderSlot& c : colliders) {
    if (!c.live || c.home != Home::Static || !c.object) continue;
    if (!isUnder(c.collider->gameObject(), root)) continue;
    btVector3 lo, hi;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
    top = found ? std::min(top, static_cast<float>(hi.y())) : static_cast<float>(hi.y());
    found = true;
  }
  return found;
}

}  // namespace dc
