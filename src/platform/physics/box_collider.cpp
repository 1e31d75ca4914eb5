/*
 * Keeps a box's size and signals a shape change when a different, accepted one arrives.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/registration.h"
#include "platform/physics/physics_limits.h"

namespace dc {

void BoxCollider::setSize(const Vec3& s) {
  // A refused size leaves the old one in place.
  if (s == size_ || !acceptShapeValue("size", s)) return;
  size_ = s;
  shapeChanged();
}

DC_REGISTER(BoxCollider, c) {
  c.base<Collider>().property("size", &BoxCollider::size, &BoxCollider::setSize, physics_limits::kSize);
}

}  // namespace dc
