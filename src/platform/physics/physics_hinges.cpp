// Hinge constraints. A hinge's slot is made at once; its constraint is built
// at the next settle once its bodies are in the world (the host says where
// its pivot and axis are then), and dropped (to be built again) when a body
// leaves or moves its centre of mass.
#include <glm/glm.hpp>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

HingeId PhysicsWorld::Impl::addHinge() {
  const std::int32_t s = allocate(hinges, freeHinges);
  const std::uint32_t generation = hinges[s].generation;
  hinges[s] = HingeSlot{};
  hinges[s].generation = generation;
  hinges[s].live = true;
  hingesPending = true;
  return HingeId{s, generation};
}

void PhysicsWorld::Impl::removeHinge(std::int32_t s) {
  if (hinges[s].constraint) world.removeConstraint(hinges[s].constraint.get());
  const std::uint32_t generation = hinges[s].generation + 1;
  hinges[s] = HingeSlot{};
  hinges[s].generation = generation;
  freeHinges.push_back(s);
}

void PhysicsWorld::Impl::hingeChanged(std::int32_t s) {
  HingeSlot& slot = hinges[s];
  if (slot.constraint) world.removeConstraint(slot.constraint.get());
  slot.constraint.reset();
  slot.a = slot.b = -1;
  hingesPending = true;
}

// Matches on the body slots recorded at build time. The hinge slots stay live, so buildHinges
// takes them up again.
void PhysicsWorld::Impl::dropHingesOf(std::int32_t body) {
  for (HingeSlot& h : hinges) {
    if (!h.constraint || (h.a != body && h.b != body)) continue;
    world.removeConstraint(h.constraint.get());
    h.constraint.reset();
    h.a = h.b = -1;
    hingesPending = true;
  }
}

void PhysicsWorld::Impl::buildHinges() {
  hingesPending = false;
  for (std::size_t i = 0; i < hinges.size(); ++i) {
    HingeSlot& h = hinges[i];
    if (!h.live || h.constraint) continue;
    HingeBuild build;
    bool never = false;
    if (!host.hingeBuild(HingeId{static_cast<std::int32_t>(i), h.generation}, build, never)) {
      if (!never) hingesPending = true;  // waits for its bodies
      continue;
    }
    const btVector3 pivot = bt::vec(build.pivot);
    const btVector3 axis = bt::vec(build.axis);
    BodySlot& a = bodies[build.a.index];
    const btTransform& fa = a.body->getWorldTransform();
    const btVector3 pivotA = fa.inverse() * pivot;
    const btVector3 axisA = fa.getBasis().transpose() * axis;
    if (build.b.valid()) {
      BodySlot& b = bodies[build.b.index];
      const btTransform& fb = b.body->getWorldTransform();
      h.constraint = std::make_unique<btHingeConstraint>(*a.body, *b.body, pivotA, fb.inverse() * pivot, axisA,
                                                         fb.getBasis().transpose() * axis);
      h.b = build.b.index;
    } else {
      h.constraint = std::make_unique<btHingeConstraint>(*a.body, pivotA, axisA);
      h.b = -1;
    }
    h.a = build.a.index;
    if (build.useLimits) h.constraint->setLimit(glm::radians(build.minDegrees), glm::radians(build.maxDegrees));
    world.addConstraint(h.constraint.get(), true);
  }
}

}  // namespace dc
