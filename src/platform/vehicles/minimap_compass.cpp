#include "platform/vehicles/minimap_compass.h"

#include "platform/core/registration.h"

namespace dc {

// Over the target, looking straight down with north (+z) at the top.
void MinimapCompass::lateUpdate() {
  const GameObject* t = target.get();
  if (!t) return;
  gameObject().setPosition(t->position() + Vec3(0, height, 0));
  gameObject().setRotation(quatFromEuler(Vec3(90, 0, 0)));
}

DC_REGISTER(MinimapCompass, c) {
  c.field("target", &MinimapCompass::target);
  c.field("height", &MinimapCompass::height);
}

}  // namespace dc
