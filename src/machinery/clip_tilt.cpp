/*
 * Clip progress is scaled into a local rotation, so a tilt of 60 degrees at progress 0.5 gives 30.
 */
#include "machinery/clip_tilt.h"

#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

void ClipTilt::lateUpdate() {
  Animation* anim = getComponent<Animation>();
  const AnimationState* s = anim ? anim->state(clip) : nullptr;
  if (!s) return;
  const float progress = s->normalizedTime();
  // While the progress stands still nothing is written, so a rotation set elsewhere survives. With
  // applied_ starting at 0, a clip resting at its start writes nothing either.
  if (progress == applied_) return;
  applied_ = progress;
  gameObject().setLocalEulerAngles(tilt * progress);
}

DC_REGISTER(ClipTilt, c) {
  c.field("clip", &ClipTilt::clip)
      .field("tilt", &ClipTilt::tilt)
      .validate([](const ClipTilt& t, FieldContext& ctx) -> std::string {
        return t.clip.empty() || ctx.asset("animation", t.clip) ? ""
                                                                : "clip \"" + t.clip + "\" is not in the catalogue";
      });
}

}  // namespace dc
