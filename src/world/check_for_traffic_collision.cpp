/*
 * Casts a 10 m ray ahead each frame, leaves the result in rayHitting and hit, and logs a collider
 * that differs from the one seen last. A frame without a hit forgets that collider, so meeting it
 * again is logged again.
 */
#include "world/check_for_traffic_collision.h"

#include <fmt/format.h>

#include "platform/bodies/collider.h"
#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

// This ray leaves `offset` out, but update() sets both parts again before it casts.
void CheckForTrafficCollision::start() { checkAhead = Ray{gameObject().position(), gameObject().forward()}; }

void CheckForTrafficCollision::update() {
  checkAhead.origin = gameObject().position() + offset;
  checkAhead.direction = gameObject().forward();
  rayHitting = Physics::raycast(checkAhead, hit, 10);
  if (!rayHitting) {
    seen_ = Ref<Collider>();
    return;
  }
  // One line when the sensor meets something new, not one a frame while it
  // stays in front.
  if (hit.collider == seen_) return;
  seen_ = hit.collider;
  const GameObject* other = hit.gameObject();
  Log::write(fmt::format("Ray Hit With Collider Named: {}", other ? other->name() : std::string()));
}

DC_REGISTER(CheckForTrafficCollision, c) {
  c.field("offset", &CheckForTrafficCollision::offset);
  c.field("rayHitting", &CheckForTrafficCollision::rayHitting);
}

}  // namespace dc
