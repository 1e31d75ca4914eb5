#pragma once
// The ids the physics world hands out for its bodies, shapes, hinges and
// wheels.
#include <cstdint>

namespace dc {

// An id of one of the world's bodies, shapes, hinges or wheels: a slot and
// the slot's generation, which rises when what held the slot leaves, so an
// old id never names what takes its slot next.
template <class Tag>
struct PhysicsId {
  std::int32_t index = -1;
  std::uint32_t generation = 0;
  bool valid() const noexcept { return index >= 0; }
  friend bool operator==(const PhysicsId&, const PhysicsId&) = default;
};
using BodyId = PhysicsId<struct BodyTag>;
using ShapeId = PhysicsId<struct ShapeTag>;
using HingeId = PhysicsId<struct HingeTag>;
using WheelId = PhysicsId<struct WheelTag>;

}  // namespace dc
