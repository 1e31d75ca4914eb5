/*
 * Converts between Euler degrees and quaternions in one fixed axis order, which both directions
 * must share for a round trip to give the same rotation.
 */
#include "platform/core/math.h"

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace dc {

Quat quatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  // Rotation about z first, then x, then y: R = Ry * Rx * Rz.
  return glm::normalize(glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, Vec3(0, 0, 1)));
}

Vec3 eulerFromQuat(const Quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  // Brings an angle into [0, 360): -90 becomes 270, and a value within 0.0001 of 360 becomes 0.
  auto wrap = [](float rad) {
    float deg = std::fmod(glm::degrees(rad), 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f - 1e-4f) deg = 0;
    return deg;
  };
  return Vec3(wrap(x), wrap(y), wrap(z));
}

float angleBetween(const Vec2& a, const Vec2& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  // A vector of almost no length has no direction, and dividing would give NaN.
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

}  // namespace dc
