/*
 * Changes a sphere's radius and registers it as a property limited to kSize.
 */
#include "platform/bodies/sphere_collider.h"

#include "platform/bodies/physics_limits.h"
#include "platform/core/registration.h"

namespace dc {

void SphereCollider::setRadius(float r) {
  // An unchanged or refused radius never reaches shapeChanged.
  if (r == radius_ || !acceptShapeValue("radius", r)) return;
  radius_ = r;
  shapeChanged();
}

DC_REGISTER(SphereCollider, c) {
  c.base<Collider>().property("radius", &SphereCollider::radius, &SphereCollider::setRadius, physics_limits::kSize);
}

}  // namespace dc
