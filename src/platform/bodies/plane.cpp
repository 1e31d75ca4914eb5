/*
 * Builds a plane from a normal and a point, and finds where rays meet it.
 */
#include "platform/bodies/plane.h"

#include <cmath>

namespace dc {

Plane::Plane(const Vec3& inNormal, const Vec3& inPoint)
    : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

bool Plane::raycast(const Ray& ray, float& enter) const noexcept {
  const float along = glm::dot(ray.direction, normal);
  // For the plane y = 0, a ray from height 5 going straight down gives -5 / -1 = 5.
  const float height = -glm::dot(ray.origin, normal) - distance;
  if (std::abs(along) < 1e-6f) {
    enter = 0;
    return false;
  }
  enter = height / along;
  return enter > 0;
}

float Plane::getDistanceToPoint(const Vec3& p) const noexcept { return glm::dot(normal, p) + distance; }

}  // namespace dc
