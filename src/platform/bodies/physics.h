#pragma once
// The running engine's physics world, for game code: ray casts, gravity and
// the layer matrix.
#include <cstdint>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/math.h"

namespace dc {

struct Ray;

struct Physics {
  // The closest hit along the ray within maxDistance (infinite: no limit).
  static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = layers::DefaultRaycastLayers);
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = layers::DefaultRaycastLayers);
  static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = layers::DefaultRaycastLayers);
  // The closest hit along the ray, as raycast gives it, when that hit is on
  // a dynamic body (a collider of one or a trigger riding one); false when
  // it is on anything else or there is none. Quick where no dynamic body is
  // near the ray.
  static bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                 float maxDistance = kInfinity, std::uint32_t layerMask = layers::DefaultRaycastLayers);

  // Whether ray casts hit triggers (default true).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  static Vec3 gravity();  // default (0, -9.81, 0)
  static void setGravity(const Vec3& g);

  // Whether colliders on layers a and b meet (default: every pair does).
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool getIgnoreLayerCollision(int a, int b);
};

}  // namespace dc
