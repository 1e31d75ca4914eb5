#include "world/trafic_ray.h"

#include "platform/core/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

namespace dc {

namespace {
constexpr const char* kTruckTag = "SnowTruck";

bool isTruck(const Collision& c) {
  if (const GameObject* g = c.gameObject.get(); g && g->compareTag(kTruckTag)) return true;
  const Rigidbody* body = c.rigidbody.get();
  return body && body->gameObject().compareTag(kTruckTag);
}
}  // namespace

void TraficRay::onCollisionEnter(const Collision& c) {
  if (!isTruck(c) || touching_++ > 0) return;
  gameObject().sendMessage("Pause");
  Log::write("Traffic-Pause");
}

void TraficRay::onCollisionExit(const Collision& c) {
  if (!isTruck(c) || touching_ == 0) return;
  // A truck taken out of the world while touching ends no contact.
  const Collider* other = c.collider.get();
  if (!other || !other->isActiveAndEnabled()) return;
  if (--touching_ == 0) gameObject().sendMessage("Resume");
}

bool TraficRay::CheckRaycasting() {
  const GameObject& g = gameObject();
  const Vec3 p = g.position();
  if (!Physics::raycast(Vec3(p.x + 0.2f, p.y, p.z - 2), g.forward(), hit, 6)) return false;
  const GameObject* other = hit.gameObject();
  if (!other || !other->compareTag(kTruckTag)) return false;
  Log::write("Traffic-Pause");
  return true;
}

DC_REGISTER(TraficRay, c) {
  c.field("move", &TraficRay::move);
  c.method("CheckRaycasting", &TraficRay::CheckRaycasting);
}

}  // namespace dc
