#pragma once
// The limits of what a scene file, a prefab override or `--set` may give the
// physics: bodies, shapes, joints, wheels and the vehicles built on them.
// Within them a body, a wheel and what they move stay finite; outside them
// the field refuses the value, naming itself. They are world-sized, not
// tight: a value that makes an odd vehicle is allowed, one that overflows
// the solver is not.
#include "platform/core/field_limits.h"

namespace dc::physics_limits {

// Metres: a size, an offset or a distance within the world.
inline constexpr double kMaxLength = 1e4;
// The smallest radius or travel a wheel may have: a millimetre.
inline constexpr double kMinWheelLength = 1e-3;

// Kilograms: a gram to a thousand tonnes.
inline constexpr Limits kMass = Limits::range(1e-3, 1e6);
// A wheel's own mass; none spins as one of 100 g.
inline constexpr Limits kWheelMass = Limits::range(0, 1e6);
// Box extents, sphere and capsule radii and heights, ray lengths.
inline constexpr Limits kSize = Limits::range(0, kMaxLength);
// A shape's centre, a hinge's anchor and axis, a centre of mass: each component.
inline constexpr Limits kOffset = Limits::range(-kMaxLength, kMaxLength);
// A wheel's radius and suspension travel.
inline constexpr Limits kWheelLength = Limits::range(kMinWheelLength, kMaxLength);
// Drag, per second (velocity / (1 + drag dt)); a wheel's spin damping.
inline constexpr Limits kDrag = Limits::range(0, 1e6);
inline constexpr Limits kWheelDamping = Limits::range(0, 1e6);
// Metres a second, each component; radians a second for spins.
inline constexpr Limits kVelocity = Limits::range(-1e4, 1e4);
inline constexpr Limits kSpin = Limits::range(-1e4, 1e4);
// Degrees of a hinge's limits or a wheel's steering.
inline constexpr Limits kAngle = Limits::range(-360, 360);
// Newton-metres of a motor or a brake.
inline constexpr Limits kTorque = Limits::range(0, 1e7);
inline constexpr Limits kSignedTorque = Limits::range(-1e7, 1e7);
// Suspension: newtons per metre and newton-seconds per metre.
inline constexpr Limits kSpring = Limits::range(0, 1e8);
// The rest point of a suspension, as a fraction of its travel.
inline constexpr Limits kFraction = Limits::range(0, 1);
// A friction curve's slips and values (coefficients, times the stiffness).
inline constexpr Limits kFriction = Limits::range(0, 100);

// ---- vehicles
// Degrees of steering at full lock.
inline constexpr Limits kSteer = Limits::range(0, 90);
// A rate of turn toward a wanted steering (degrees, or steering units, a second).
inline constexpr Limits kTurnRate = Limits::range(0, 1e5);
// Kilometres an hour.
inline constexpr Limits kTopSpeed = Limits::range(0, 1e4);
// Engine revolutions a minute, and gear ratios (final drive included).
inline constexpr Limits kRpm = Limits::range(0, 1e5);
inline constexpr Limits kGearRatio = Limits::range(0, 100);
// A steering input, -1 .. 1.
inline constexpr Limits kInput = Limits::range(-1, 1);

}  // namespace dc::physics_limits
