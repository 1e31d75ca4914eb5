/*
 * Guards the capsule's three measures: a setter returns early for an unchanged or unacceptable
 * value, and otherwise stores it before calling `shapeChanged`, so the physics side is told only
 * after the field holds the new value.
 */
#include "platform/bodies/capsule_collider.h"

#include "platform/bodies/physics_limits.h"
#include "platform/core/registration.h"

namespace dc {

void CapsuleCollider::setRadius(float r) {
  if (r == radius_ || !acceptShapeValue("radius", r)) return;
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (h == height_ || !acceptShapeValue("height", h)) return;
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // An axis outside 0 to 2 is dropped without a log line, unlike a non-finite radius or height.
  if (axis < 0 || axis > 2 || axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

DC_REGISTER(CapsuleCollider, c) {
  using physics_limits::kSize;
  c.base<Collider>()
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, kSize)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, kSize)
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection, Limits::range(0, 2));
}

}  // namespace dc
