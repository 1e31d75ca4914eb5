/*
 * Works in two steps: update picks the target and lateUpdate turns the object toward it with the
 * height difference dropped.
 */
#include "controls/lookat.h"

#include "platform/core/registration.h"
#include "platform/vehicles/minimap_item.h"
#include "state/career_task.h"

namespace dc {

namespace {
GameObject* currentMapTarget() {
  MinimapItem* item = MinimapItem::current();
  return item ? &item->gameObject() : nullptr;
}
}  // namespace

void LOOKAT::update() {
  // Once the task is done the last target is kept; lateUpdate looks one up again if it is gone.
  if (!CareerTask::done) target = currentMapTarget();
}

void LOOKAT::lateUpdate() {
  const GameObject* t = target.get();
  if (!t) {
    target = currentMapTarget();
    return;
  }
  GameObject& self = gameObject();
  const Vec3 from = self.position();
  const Vec3 flat(t->position().x - from.x, 0, t->position().z - from.z);
  // With the target straight above or below there is no direction to normalize, so the rotation
  // stays.
  if (glm::dot(flat, flat) < 1e-12f) return;
  self.setRotation(glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0)));
}

DC_REGISTER(LOOKAT, c) { c.field("target", &LOOKAT::target); }

}  // namespace dc
