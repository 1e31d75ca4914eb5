/*
 * Points its object at the target in full 3D, height included, once at start and again every
 * frame.
 */
#include "navigation/arrow_direction.h"

#include "platform/core/registration.h"

namespace dc {

void ArrowDirection::start() { face(); }
void ArrowDirection::update() { face(); }

void ArrowDirection::face() {
  const GameObject* t = objectToLookAt.get();
  if (!t) return;
  GameObject& self = gameObject();
  const Vec3 d = t->position() - self.position();
  const float len = glm::length(d);
  // Written as a negation so that a NaN length also returns here, leaving the rotation unchanged
  // instead of dividing by a useless length.
  if (!(len > 1e-6f)) return;
  const Vec3 dir = d / len;
  // Straight up or down: any up axis across the direction will do.
  const Vec3 up = std::abs(dir.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  self.setRotation(glm::quatLookAtLH(dir, up));
}

DC_REGISTER(ArrowDirection, c) {
  c.field("objectToLookAt", &ArrowDirection::objectToLookAt)
      .field("arrowOriginalposition", &ArrowDirection::arrowOriginalposition);
}

}  // namespace dc
