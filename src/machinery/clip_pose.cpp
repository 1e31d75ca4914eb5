/*
 * Each late update averages the poses of the enabled clips by weight, then moves current_ part of
 * the way towards that target. The rotation is rebuilt from rest_ each time it is written, so no
 * error builds up in it.
 */
#include "machinery/clip_pose.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/media/animation.h"

namespace dc {

void ClipPose::start() { rest_ = gameObject().localRotation(); }

void ClipPose::lateUpdate() {
  Animation* anim = animation.get();
  if (!anim) return;
  Vec3 sum{0};
  float total = 0;
  for (const Pose& p : poses) {
    const AnimationState* s = anim->state(p.clip);
    if (!s || !s->enabled || s->weight <= 0) continue;
    sum += p.euler * s->weight;
    total += s->weight;
  }
  // Weights need not add up to 1: 10 degrees at 0.5 and 40 at 0.25 give 15 / 0.75 = 20. With no
  // weight at all the old target stays, which also avoids a division by zero.
  if (total > 0) target_ = sum / total;
  const float dt = Time::deltaTime();
  // A frame of 0.05 s with easeTime 0.25 closes a fifth of the remaining gap. The cap prevents
  // overshoot on long frames, and an easeTime of zero or less jumps straight to the target.
  const float step = easeTime > 0 ? std::min(1.0f, dt / easeTime) : 1.0f;
  const Vec3 next = current_ + (target_ - current_) * step;
  if (next == current_) return;
  current_ = next;
  gameObject().setLocalRotation(rest_ * quatFromEuler(current_));
}

DC_REGISTER(ClipPose, c) {
  c.field("animation", &ClipPose::animation).field("poses", &ClipPose::poses).field("easeTime", &ClipPose::easeTime);
}

}  // namespace dc
