#pragma once
// Conversions between the runtime's vector types and Bullet's. Private to
// the physics .cpp files: no other file includes Bullet.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/math.h"

namespace dc::bt {

inline btVector3 vec(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion quat(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform transform(const Vec3& p, const Quat& q) { return btTransform(quat(q), vec(p)); }

}  // namespace dc::bt
