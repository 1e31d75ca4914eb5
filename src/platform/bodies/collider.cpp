/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it, and edits
 * in between are passed on through `shapeChanged`. The shape id marks whether it is live, so edits
 * made before that only change the fields. Each step also copes with an object that has no physics
 * bridge.
 */
#include "platform/bodies/collider.h"

#include <cmath>
#include <string>

#include "platform/bodies/physics_bridge.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/core/log.h"

namespace dc {

namespace {
std::uint64_t g_nextSerial = 1;
}

// The counter only grows, so a later collider always has a higher serial and the order of contact
// events stays stable.
Collider::Collider() : serial_(g_nextSerial++) {}

void Collider::setIsTrigger(bool on) {
  if (on == trigger_) return;
  trigger_ = on;
  shapeChanged();
}

// Spreads the number over three components so that both overloads share one check and one log
// message.
bool Collider::acceptShapeValue(const char* what, float v) const { return acceptShapeValue(what, Vec3(v)); }

bool Collider::acceptShapeValue(const char* what, const Vec3& v) const {
  if (isFinite(v)) return true;
  Log::write(className() + ": non-finite " + what + " refused on " + gameObject().path());
  return false;
}

void Collider::setCenter(const Vec3& c) {
  if (c == center_ || !acceptShapeValue("center", c)) return;
  center_ = c;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the collider's own object. A disabled body is passed over, so an enabled
  // one further up can own the collider.
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* rb = g->getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

void Collider::shapeChanged() {
  if (!id_.valid()) return;
  if (auto* w = PhysicsBridge::of(gameObject())) w->colliderChanged(*this);
}

void Collider::onEnable() {
  if (auto* w = PhysicsBridge::of(gameObject())) w->addCollider(*this);
}

void Collider::onDisable() {
  if (!id_.valid()) return;
  if (auto* w = PhysicsBridge::of(gameObject())) w->removeCollider(*this);
}

DC_REGISTER(Collider, c) {
  c.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
      .property("center", &Collider::center, &Collider::setCenter, physics_limits::kOffset);
}

}  // namespace dc
