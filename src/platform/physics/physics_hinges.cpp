// Hinge constraints. A hinge's slot is made at once; its constraint is built
// at the next settle once its bodies are in the world, and dropped (to be
// built again) when a body leaves or moves its centre of mass.
#include <glm/glm.hpp>

#include "platform/physics/physics_world_impl.h"

namespace dc {

using namespace physics_detail;

// The raw pointer is kept in the slot, so the joint has to call removeHinge before it dies.
// Nothing is built here, since its bodies may not have slots yet.
void PhysicsWorld::Impl::addHinge(HingeJoint& h) {
  const std::int32_t s = allocate(hinges, freeHinges);
  hinges[s] = HingeSlot{};
  hinges[s].hinge = &h;
  hinges[s].live = true;
  h.slot_ = s;
  hingesPending = true;
}

// The constraint leaves the world before the slot is reset, because the reset destroys it while
// the world would still hold its pointer. A second call finds slot_ at -1 and does nothing.
void PhysicsWorld::Impl::removeHinge(HingeJoint& h) {
  const std::int32_t s = h.slot_;
  if (s < 0) return;
  if (hinges[s].constraint) world.removeConstraint(hinges[s].constraint.get());
  hinges[s] = HingeSlot{};
  freeHinges.push_back(s);
  h.slot_ = -1;
}

// Keeps the slot but drops the constraint, so buildHinges makes a new one from the joint's present
// values.
void PhysicsWorld::Impl::hingeChanged(HingeJoint& h) {
  if (h.slot_ < 0) return;
  HingeSlot& slot = hinges[h.slot_];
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

// The flag is cleared first, and set again by each hinge that still waits for a body, so a later
// call retries it.
void PhysicsWorld::Impl::buildHinges() {
  hingesPending = false;
  for (HingeSlot& h : hinges) {
    if (!h.live || h.constraint) continue;
    HingeJoint& joint = *h.hinge;
    const Rigidbody* own = joint.getComponent<Rigidbody>();
    const Rigidbody* other = joint.connectedBody();
    if (!own || own->physicsSlot() < 0 || (other && other->physicsSlot() < 0)) {
      hingesPending = true;  // waits for its bodies
      continue;
    }
    if (other == own) continue;  // refused when loaded; ignored when made in code
    const GameObject& go = joint.gameObject();
    const btVector3 pivot = bt::vec(go.transformPoint(joint.anchor()));
    // Normalizing a zero axis would give NaNs, so it falls back to local X.
    const Vec3 axisLocal = glm::length(joint.axis()) > 0 ? glm::normalize(joint.axis()) : Vec3(1, 0, 0);
    const btVector3 axis = bt::vec(go.rotation() * axisLocal);
    BodySlot& a = bodies[own->physicsSlot()];
    const btTransform& fa = a.body->getWorldTransform();
    // Bullet wants pivot and axis in each body's own frame. The axis is a direction, so only the
    // rotation is undone, its transpose being its inverse.
    const btVector3 pivotA = fa.inverse() * pivot;
    const btVector3 axisA = fa.getBasis().transpose() * axis;
    if (other) {
      BodySlot& b = bodies[other->physicsSlot()];
      const btTransform& fb = b.body->getWorldTransform();
      h.constraint = std::make_unique<btHingeConstraint>(*a.body, *b.body, pivotA, fb.inverse() * pivot, axisA,
                                                         fb.getBasis().transpose() * axis);
      h.b = other->physicsSlot();
    } else {
      // Without a connected body the hinge is fixed to the world; -1 matches no body slot in
      // dropHingesOf.
      h.constraint = std::make_unique<btHingeConstraint>(*a.body, pivotA, axisA);
      h.b = -1;
    }
    h.a = own->physicsSlot();
    if (joint.useLimits()) h.constraint->setLimit(glm::radians(joint.minLimit()), glm::radians(joint.maxLimit()));
    // The true turns off collisions between the two linked bodies.
    world.addConstraint(h.constraint.get(), true);
  }
}

}  // namespace dc
