/*
 * Passes game code's physics calls to the running engine's bridge, which owns the world. The
 * bridge is looked up on each call and no state is kept here, so calls need a running engine:
 * current() throws without one.
 */
#include "platform/bodies/physics.h"

#include "platform/bodies/collider.h"
#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/media/render.h"

namespace dc {

GameObject* RaycastHit::gameObject() const noexcept {
  // The reference reads as empty once the collider is gone, so a hit kept over several steps can
  // turn null.
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
  return PhysicsBridge::current().raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::raycastDynamicBody(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                                 std::uint32_t layerMask) {
  // Unlike raycast, this can write hit and still return false: the bridge copies any shape the
  // world reports, whatever the answer.
  return PhysicsBridge::current().raycastDynamicBody(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::queriesHitTriggers() { return PhysicsBridge::current().queriesHitTriggers; }
// Read at each cast, so it holds from the next one; the bridge's raycastIgnoring does not pass it
// on.
void Physics::setQueriesHitTriggers(bool on) { PhysicsBridge::current().queriesHitTriggers = on; }

Vec3 Physics::gravity() { return PhysicsBridge::current().gravity(); }
void Physics::setGravity(const Vec3& g) { PhysicsBridge::current().setGravity(g); }

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  PhysicsBridge::current().ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) { return PhysicsBridge::current().layersIgnored(a, b); }

}  // namespace dc
