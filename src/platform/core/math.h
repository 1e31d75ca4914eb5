#pragma once
// Vector and rotation types of the runtime, and the Euler-angle convention:
// y up, z forward, x right; angles in degrees; (x, y, z) turn about z first,
// then x, then y.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

Quat quatFromEuler(const Vec3& degrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// Unsigned angle in degrees between two vectors.
float angleBetween(const Vec2& a, const Vec2& b);

// A half-line from `origin` along `direction`.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 at(float distance) const noexcept { return origin + direction * distance; }
};

// No component is NaN or infinite.
inline bool isFinite(float f) noexcept { return std::isfinite(f); }
inline bool isFinite(const Vec3& v) noexcept { return isFinite(v.x) && isFinite(v.y) && isFinite(v.z); }
inline bool isFinite(const Quat& q) noexcept {
  return isFinite(q.x) && isFinite(q.y) && isFinite(q.z) && isFinite(q.w);
}

}  // namespace dc
