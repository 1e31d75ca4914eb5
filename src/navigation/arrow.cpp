/*
 * Turns the arrow about the vertical axis towards its target every frame and swaps the target when
 * the completion event reports a finished pick point or ice objective. The two paths meet only in
 * `target`: the event handler writes it and the next update reads it. The subscription follows
 * enable and disable, so a completion raised while the arrow is disabled leaves its target
 * unchanged.
 */
#include "navigation/arrow.h"

#include <string>

#include "career/level_object.h"
#include "career/pick_point_objective.h"
#include "career/remove_ice_objective.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
// The class name the completed objective's marker is registered under.
std::string objectiveClassName(const LevelObject* objective) {
  return objective ? objective->classInfo().name : std::string();
}
}  // namespace

// One subscription while enabled: a disabled or destroyed arrow hears nothing.
void Arrow::onEnable() { LevelObject::Objective_Complete.subscribe<&Arrow::objectiveCallBack>(*this); }
void Arrow::onDisable() { LevelObject::Objective_Complete.unsubscribe<&Arrow::objectiveCallBack>(*this); }

void Arrow::update() {
  const GameObject* t = target.get();
  if (!t) return;
  GameObject& self = gameObject();
  const Vec3 from = self.position();
  // Dropping the height keeps the arrow level: from the origin, a target at (3, 10, 4) gives (3,
  // 0, 4), which normalizes to (0.6, 0, 0.8).
  const Vec3 flat(t->position().x - from.x, 0, t->position().z - from.z);
  // A target straight above or below has no heading, and normalizing a zero vector would divide by
  // zero; the last rotation stays.
  if (glm::dot(flat, flat) < 1e-12f) return;
  self.setRotation(glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0)));
}

void Arrow::objectiveCallBack(GameObject* obj) {
  const LevelObject* objective = obj ? obj->getComponent<LevelObject>() : nullptr;
  Log::write("Arrow :" + (obj ? obj->name() : std::string()) + " Obj Class:" + objectiveClassName(objective));
  if (!obj) return;
  if (const auto* pick = dynamic_cast<const PickPointObjective*>(objective)) {
    // An objective with no `next` leaves the arrow on its current target.
    if (GameObject* next = pick->next.get()) target = next;
    Log::write("PickPointObjective test");
  } else if (const auto* ice = dynamic_cast<const RemoveIceObjective*>(objective)) {
    if (GameObject* next = ice->next.get()) target = next;
    Log::write("RemoveIceObjective test");
  }
}

DC_REGISTER(Arrow, c) { c.field("target", &Arrow::target).method("objectiveCallBack", &Arrow::objectiveCallBack); }

}  // namespace dc
