/*
 * Counts tagged blocks down as they enter and completes the marker at zero. With a count of 2, the
 * first block leaves 1 and returns early, and the second reaches 0 and goes on.
 */
#include "career/remove_ice_objective.h"

#include "platform/bodies/collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void RemoveIceObjective::onTriggerEnter(Collider& other) {
  Log::write("RemoveIceObjective OnTriggerEnter() Called");
  if (NumberOFBlockToRemove > 0 && other.gameObject().tag() == blockTagToRemove) {
    --NumberOFBlockToRemove;
    GameObject::destroy(&other.gameObject());
  }
  // A negative count is neither lowered nor equal to zero, so it never completes.
  if (NumberOFBlockToRemove != 0) return;
  Log::write("RemoveIceObjective --> calling base.ObjectiveCompleted()");
  if (GameObject* n = next.get()) n->setActive(true);
  retire();
  ObjectiveCompleted();
}

DC_REGISTER(RemoveIceObjective, c) {
  c.base<LevelObject>()
      .field("NumberOFBlockToRemove", &RemoveIceObjective::NumberOFBlockToRemove)
      .field("blockTagToRemove", &RemoveIceObjective::blockTagToRemove)
      .field("next", &RemoveIceObjective::next);
}

}  // namespace dc
