/*
 * Stores the box's size and reports a change to the physics side only when the new value differs
 * and is finite.
 */
#include "platform/bodies/box_collider.h"

#include "platform/bodies/physics_limits.h"
#include "platform/core/registration.h"

namespace dc {

void BoxCollider::setSize(const Vec3& s) {
  if (s == size_ || !acceptShapeValue("size", s)) return;
  size_ = s;
  shapeChanged();
}

DC_REGISTER(BoxCollider, c) {
  c.base<Collider>().property("size", &BoxCollider::size, &BoxCollider::setSize, physics_limits::kSize);
}

}  // namespace dc
