/*
 * Casts a ray along the object's own down axis, so the ray tilts with the object, and logs an
 * empty name when the hit carries no object.
 */
#include "world/plainer_detection.h"

#include <fmt/format.h>

#include "platform/core/registration.h"
#include "platform/physics/physics.h"
#include "platform/services/log.h"

namespace dc {

void PlainerDetection::update() {
  const GameObject& g = gameObject();
  RaycastHit hit;
  if (!Physics::raycast(g.position(), -g.up(), hit)) return;
  const GameObject* other = hit.gameObject();
  Log::write(fmt::format("Hit object: {}", other ? other->name() : std::string()));
}

DC_REGISTER(PlainerDetection, c) {}

}  // namespace dc
