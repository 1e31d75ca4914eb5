/*
 * Turns contacts with truck colliders into two messages on its own object: "Pause" when the first
 * arrives and "Resume" when the last leaves. touching_ is the shared state; contact exits and the
 * check in fixedUpdate() both take entries out through release(). CheckRaycasting() stands apart
 * and leaves touching_ alone.
 */
#include "world/trafic_ray.h"

#include <algorithm>

#include "platform/bodies/collider.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
constexpr const char* kTruckTag = "SnowTruck";

// The tag may sit on the collision's object or on the object of its rigidbody, so an untagged part
// of a tagged body still counts.
bool isTruck(const Collision& c) {
  if (const GameObject* g = c.gameObject.get(); g && g->compareTag(kTruckTag)) return true;
  const Rigidbody* body = c.rigidbody.get();
  return body && body->gameObject().compareTag(kTruckTag);
}
}  // namespace

void TraficRay::onCollisionEnter(const Collision& c) {
  if (!isTruck(c) || !c.collider) return;
  for (const Ref<Collider>& t : touching_)
    if (t.get() == c.collider.get()) return;
  touching_.push_back(c.collider);
  // A second collider is stored but sends nothing; with two in contact, "Resume" waits until both
  // are released.
  if (touching_.size() > 1) return;
  gameObject().sendMessage("Pause");
  Log::write("Traffic-Pause");
}

void TraficRay::onCollisionExit(const Collision& c) { release(c.collider.get()); }

// A truck collider switched off or destroyed while touching sends no end of
// contact: it is let go here.
void TraficRay::fixedUpdate() {
  for (const Ref<Collider>& t : touching_)
    if (const Collider* other = t.get(); !other || !other->isActiveAndEnabled()) {
      // For a destroyed collider `other` is null, and release() then removes the first entry whose
      // Ref is empty.
      release(other);
      // Going on would also be invalid: release() has erased from the vector this loop walks.
      return;  // one a step is plenty
    }
}

void TraficRay::release(const Collider* gone) {
  const auto it =
      std::find_if(touching_.begin(), touching_.end(), [&](const Ref<Collider>& t) { return t.get() == gone; });
  // Exits are not filtered by tag, so a collider that was never stored can arrive here and must
  // not send "Resume".
  if (it == touching_.end()) return;
  touching_.erase(it);
  if (touching_.empty()) gameObject().sendMessage("Resume");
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
