#pragma once
// An infinite plane, for ray casts against it (plain math, no physics world).
#include "platform/core/math.h"

namespace dc {

struct Plane {
  Vec3 normal{0, 1, 0};  // unit length
  float distance = 0;    // from the origin along the normal (n . p + d = 0)

  Plane() = default;
  Plane(const Vec3& inNormal, const Vec3& inPoint);
  // True when the ray meets the plane in front of its origin; `enter` is the
  // distance along the ray (also set, negative, for a hit behind it; 0 when
  // the ray is parallel).
  bool raycast(const Ray& ray, float& enter) const noexcept;
  float getDistanceToPoint(const Vec3& p) const noexcept;
};

}  // namespace dc
