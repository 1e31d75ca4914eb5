#include "platform/bodies/physics.h"

#include "platform/bodies/collider.h"
#include "platform/bodies/raycast_hit.h"
#include "platform/media/render.h"
#include "platform/physics/physics_world.h"

namespace dc {

GameObject* RaycastHit::gameObject() const noexcept {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
  return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, hit);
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
  return PhysicsWorld::current().raycastDynamicBody(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { PhysicsWorld::current().queriesHitTriggers = on; }

Vec3 Physics::gravity() { return PhysicsWorld::current().gravity(); }
void Physics::setGravity(const Vec3& g) { PhysicsWorld::current().setGravity(g); }

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::current().ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) { return PhysicsWorld::current().layersIgnored(a, b); }

}  // namespace dc
