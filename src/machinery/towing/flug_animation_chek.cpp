/*
 * Polls the clip each frame and, when it is not playing, shows the set-up before hiding the
 * parent.
 */
#include "machinery/towing/flug_animation_chek.h"

#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

void FlugAnimationChek::update() {
  Animation* clip = getComponent<Animation>();
  if (!clip || clip->isPlaying()) return;
  // The result is ignored, so the intro goes away even when flug is empty.
  machinery::setActive(flug, true);
  if (GameObject* intro = gameObject().parent()) intro->setActive(false);
}

DC_REGISTER(FlugAnimationChek, c) { c.field("flug", &FlugAnimationChek::flug); }

}  // namespace dc
