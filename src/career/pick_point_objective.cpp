/*
 * Announces the point on the objective strip when it starts, then waits for colliders. An entry
 * first activates the next marker, whatever its tag, and the tag test after that decides whether
 * this marker is completed and its child objects are cleared away.
 */
#include "career/pick_point_objective.h"

#include "career/objective_strip.h"
#include "platform/bodies/collider.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/ui/ui.h"

namespace dc {

void PickPointObjective::start() {
  GameObject* strip = GameObject::find(ObjectiveStrip::kObjectName);
  if (!strip) return;
  // The first child that holds a Text takes the message; later children keep theirs.
  for (std::size_t i = 0; i < strip->childCount(); ++i)
    if (auto* label = strip->child(i)->getComponentInChildren<Text>(true)) {
      label->setText(ShowText);
      break;
    }
  if (auto* anim = strip->getComponent<Animation>()) anim->play();
}

void PickPointObjective::onTriggerEnter(Collider& other) {
  if (GameObject* n = next.get()) {
    n->setActive(true);
    if (GameObject* a = PlayAnimationObject.get()) a->setActive(true);
  }
  if (other.gameObject().tag() != ObjectTag) return;
  retire();
  ObjectiveCompleted();
  if (GameObject* removed = gameObject().child(kRemovedChild)) GameObject::destroy(removed);
  // The child count must exceed index 2, so a marker with only two children skips this.
  if (gameObject().childCount() > kHiddenChild) gameObject().child(kHiddenChild)->setActive(false);
}

DC_REGISTER(PickPointObjective, c) {
  c.base<LevelObject>()
      .field("next", &PickPointObjective::next)
      .field("ObjectTag", &PickPointObjective::ObjectTag)
      .field("PlayAnimationObject", &PickPointObjective::PlayAnimationObject)
      .field("ShowText", &PickPointObjective::ShowText);
}

}  // namespace dc
