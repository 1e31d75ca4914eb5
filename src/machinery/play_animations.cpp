/*
 * Activates the next objective, then enables the renderers of one object and its direct children,
 * each step depending on the one before.
 */
#include "machinery/play_animations.h"

#include "platform/core/registration.h"
#include "platform/media/render.h"

namespace dc {

namespace {
bool enableRenderer(const GameObject& g) {
  Renderer* r = g.getComponent<Renderer>();
  if (!r) return false;
  r->setEnabled(true);
  return true;
}
}  // namespace

void PlayAnimations::start() {
  GameObject* next = Next_AnimationObjective.get();
  if (!next) return;
  next->setActive(true);
  const GameObject* shown = RenderingObject.get();
  if (!shown || !enableRenderer(*shown)) return;
  // Stops at the first child without a renderer: with children 0, 1 and 2 and none on child 1,
  // child 2 keeps its state.
  for (std::size_t i = 0; i < shown->childCount(); ++i)
    if (!enableRenderer(*shown->child(i))) return;
}

DC_REGISTER(PlayAnimations, c) {
  c.field("Next_AnimationObjective", &PlayAnimations::Next_AnimationObjective)
      .field("RenderingObject", &PlayAnimations::RenderingObject);
}

}  // namespace dc
