// The fall-back: a dynamic body that falls below the fall limit (WorldBounds
// sets it a depth under a scene's lowest ground) goes back to its start at
// rest, together with the bodies that make one vehicle with it.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/bodies/collider.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"

namespace dc {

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

void PhysicsBridge::setFallLimit(float y) {
  fallOn_ = std::isfinite(y);
  fallLimit_ = y;
  for (BodyEntry& e : bodies_) e.lowStart = false;  // judged again against the new limit
}

void PhysicsBridge::clearFallLimit() { fallOn_ = false; }

// After each step's write-back: one compare for each dynamic body, nothing
// for static colliders (they are not bodies).
void PhysicsBridge::catchFallen() {
  for (std::size_t s = 0; s < bodies_.size(); ++s) {
    const BodyEntry& e = bodies_[s];
    if (!e.id.valid() || !e.rb || world_.isKinematic(e.id) || e.lowStart || !e.rb->hasStartPose()) continue;
    if (world_.worldCenterOfMass(e.id).y < fallLimit_) putBack(static_cast<std::int32_t>(s));
  }
}

// The fallen body goes to its start pose; the rest of its group (the
// dynamic bodies hinged to it, directly or through others: a tanker's cab
// and trailer, a tow truck and the car it tows) keeps its place relative to
// it, so a hinge stays whole; all of them at rest, their wheels stopped, and
// the objects under them following their objects. A body that started below
// the limit stays where it is.
void PhysicsBridge::putBack(std::int32_t s) {
  BodyEntry& fallen = bodies_[static_cast<std::size_t>(s)];
  Rigidbody& rb = *fallen.rb.get();
  GameObject& go = rb.gameObject();
  if (world_.centerOfMassAt(fallen.id, rb.startPosition_, rb.startRotation_).y < fallLimit_) {
    fallen.lowStart = true;
    Log::write("WorldBounds: " + go.path() + " started below the fall limit, so it is not put back");
    return;
  }
  Vec3 from;
  Quat fromRotation;
  world_.seenPose(fallen.id, from, fromRotation);
  const Quat turn = rb.startRotation_ * glm::inverse(fromRotation);
  world_.hingedGroup(fallen.id, fallGroup_);
  // Parents before children.
  std::stable_sort(fallGroup_.begin(), fallGroup_.end(), [this](BodyId x, BodyId y) {
    return depth(bodies_[static_cast<std::size_t>(x.index)].rb->gameObject()) <
           depth(bodies_[static_cast<std::size_t>(y.index)].rb->gameObject());
  });
  // Targets from the poses of the write-back, set parents first: a child's
  // world pose is then read against its parent's new one.
  for (const BodyId m : fallGroup_) {
    Vec3 p;
    Quat q;
    world_.seenPose(m, p, q);
    GameObject& g = bodies_[static_cast<std::size_t>(m.index)].rb->gameObject();
    g.setPosition(rb.startPosition_ + turn * (p - from));
    g.setRotation(glm::normalize(turn * q));
  }
  for (const BodyId m : fallGroup_) {
    const GameObject& g = bodies_[static_cast<std::size_t>(m.index)].rb->gameObject();
    world_.putAtRest(m, g.position(), g.rotation());
  }
  Log::write(fmt::format("WorldBounds: {} fell to {}, put back at its start {}", go.path(), point(from),
                         point(rb.startPosition_)));
}

bool PhysicsBridge::lowestStaticTop(const GameObject& root, float& top) {
  world_.settle();
  bool found = false;
  for (const ShapeEntry& e : shapes_) {
    const Collider* c = e.collider.get();
    if (!c || !isUnder(c->gameObject(), root)) continue;
    float t;
    if (!world_.staticTop(c->physicsId(), t)) continue;
    top = found ? std::min(top, t) : t;
    found = true;
  }
  return found;
}

}  // namespace dc
