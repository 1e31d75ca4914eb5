/*
 * Casts a ray each frame and acts on the nearest object it reports, which must itself carry the
 * "trali" tag. lastHit_ serves the log alone, so the tag is tested on every hit, repeated or not.
 */
#include "crane/check_for_trali.h"

#include "crane/crane_objective.h"
#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void CheckForTrali::update() {
  GameObject* origin = rayOrigin.get();
  if (!origin) return;
  RaycastHit hit;
  if (!Physics::raycast(origin->position(), -origin->up(), hit, kReach)) return;
  GameObject* g = hit.gameObject();
  if (!g) return;
  // A load held still over the same ground tells it once, not every frame.
  if (g != lastHit_.get()) Log::write("Ray hitting:" + g->name());
  lastHit_ = g;
  if (!g->compareTag("trali")) return;
  if (GameObject* pipes = destPipes.get()) pipes->setActive(true);
  if (CraneObjective* objective = craneObjective.get()) objective->ObjectiveCompleted();
  // Comes last, and stops further updates, so the objective is not completed again on the next
  // frame.
  gameObject().setActive(false);
}

DC_REGISTER(CheckForTrali, c) {
  c.field("craneObjective", &CheckForTrali::craneObjective)
      .field("rayOrigin", &CheckForTrali::rayOrigin)
      .field("destPipes", &CheckForTrali::destPipes);
}

}  // namespace dc
