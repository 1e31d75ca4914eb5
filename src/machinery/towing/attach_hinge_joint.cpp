/*
 * Couples and uncouples by switching the joint object on and off; both calls do nothing on an
 * empty reference, and repeating one keeps the same state.
 */
#include "machinery/towing/attach_hinge_joint.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void AttachHingeJoint::attach() {
  if (GameObject* g = joint.get()) g->setActive(true);
}

void AttachHingeJoint::remove() {
  if (GameObject* g = joint.get()) g->setActive(false);
}

DC_REGISTER(AttachHingeJoint, c) {
  c.field("joint", &AttachHingeJoint::joint)
      .method("attach", &AttachHingeJoint::attach)
      .method("remove", &AttachHingeJoint::remove);
}

}  // namespace dc
