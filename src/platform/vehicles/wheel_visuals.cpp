/*
 * Copies collider poses to the rendered wheels once a frame, skipping an entry that lacks either
 * its collider or its visual.
 */
#include "platform/vehicles/wheel_visuals.h"

#include "platform/bodies/wheel_collider.h"
#include "platform/core/registration.h"

namespace dc {

void WheelVisuals::lateUpdate() {
  for (const Wheel& w : wheels)
    if (const WheelCollider* c = w.collider.get())
      if (GameObject* visual = w.visual.get()) c->placeVisual(*visual);
}

DC_REGISTER(WheelVisuals, c) { c.field("wheels", &WheelVisuals::wheels); }

}  // namespace dc
