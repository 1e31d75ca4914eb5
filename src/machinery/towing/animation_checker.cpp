/*
 * Polls the animation each frame and hands over when it is not playing, with destroy keeping later
 * frames from repeating it.
 */
#include "machinery/towing/animation_checker.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

void AnimationChecker::start() { destroy = false; }

void AnimationChecker::update() {
  Animation* clip = getComponent<Animation>();
  // Only isPlaying is tested, so a clip that has not begun counts as finished.
  if (!clip || clip->isPlaying() || destroy) return;
  GameObject* next = NextObjective.get();
  // destroy is still false here, so the check goes on next frame and the parent stays active.
  if (!next) return;
  next->setActive(true);
  destroy = true;
  if (GameObject* p = gameObject().parent()) p->setActive(false);
}

DC_REGISTER(AnimationChecker, c) {
  c.field("NextObjective", &AnimationChecker::NextObjective).field("destroy", &AnimationChecker::destroy);
}

}  // namespace dc
