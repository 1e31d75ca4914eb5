#pragma once
// Small value types of the physics world: layers and force modes.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"
#include "platform/physics/physics_ids.h"

namespace dc {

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

}  // namespace dc
