#include "machinery/clip_tilt.h"

#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

void ClipTilt::lateUpdate() {
  Animation* anim = getComponent<Animation>();
  const AnimationState* s = anim ? anim->state(clip) : nullptr;
  if (!s) return;
  const float progress = s->normalizedTime();
  if (progress == applied_) return;
  applied_ = progress;
  gameObject().setLocalEulerAngles(tilt * progress);
}

DC_REGISTER(ClipTilt, c) { c.field("clip", &ClipTilt::clip).field("tilt", &ClipTilt::tilt); }

}  // namespace dc
