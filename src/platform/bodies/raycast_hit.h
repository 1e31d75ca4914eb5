#pragma once
// The closest hit of a ray cast, as game code sees it: the collider and body
// hit, by handle.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_types.h"

namespace dc {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;

  // The object of the collider hit (null once it is gone).
  GameObject* gameObject() const noexcept;
};

}  // namespace dc
