#pragma once
// Small value types of the physics facade: layers, force modes, ray-cast hits.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class Collider;
class GameObject;
class Rigidbody;

// Object layers (GameObject::layer, 0..31). Ray casts skip the ignore-raycast
// layer unless the mask names it.
namespace layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr std::uint32_t AllLayers = 0xffffffffu;
constexpr std::uint32_t DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycast);
}  // namespace layers

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How a force or torque is applied: continuous (Force: newtons, scaled by the
// step; Acceleration: ignores mass) or at once (Impulse: newton-seconds;
// VelocityChange: ignores mass).
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

// The closest hit of a ray cast.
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
