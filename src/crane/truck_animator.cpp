/*
 * Moves the parts of a crane arm in one of two ways, chosen on each AnimateArms() call. Part 2 of
 * the two known models is turned directly by adding to horizRotate, while other parts have the
 * speed of their default clip set and their clip time kept in range. start() first sets the clips
 * to speed 0, so the arm holds still until a control drives it.
 */
#include "crane/truck_animator.h"

#include <algorithm>

#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr float kDiggerSwingMin = -55, kDiggerSwingMax = 55;
constexpr float kLifterSwingMin = 50, kLifterSwingMax = 144;
// A speed of 6 turns the digger by 6 degrees per call and the lifter by 1.
constexpr float kLifterSwingRate = 1.0f / 6;  // of the digger's, for the same control
}  // namespace

// Falls back to the first clip when no default is named; an object without an Animation or without
// clips gives null.
AnimationState* defaultClipState(GameObject* g) {
  Animation* anim = g ? g->getComponent<Animation>() : nullptr;
  if (!anim) return nullptr;
  if (!anim->defaultClip.empty()) return anim->state(anim->defaultClip);
  return anim->clips.empty() ? nullptr : anim->state(anim->clips.front().name);
}

void TruckAnimator::start() {
  for (const Ref<GameObject>& part : objects)
    if (AnimationState* s = defaultClipState(part.get())) s->speed = 0;
}

void TruckAnimator::AnimateArms(int index, float speed) {
  // The negative test comes first because the cast would turn -1 into a huge unsigned index.
  if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return;
  GameObject* part = objects[static_cast<std::size_t>(index)].get();
  if (!part) return;
  const std::string_view model = gameObject().name();
  // On a model with another name, part 2 is driven through its clip like the rest.
  if (index == kSwingPart && (model == kDiggerName || model == kLifterName))
    swing(*part, speed);
  else
    runClip(*part, speed);
}

// The angle builds up in horizRotate and is not read back from the part, so a rotation set
// elsewhere is overwritten by the next call. For the digger, 54 + 3 = 57 is held at 55; for the
// lifter, 143 + 12 / 6 = 145 is held at 144. An angle of 0 on the lifter becomes 50 on the first
// call, even at speed 0.
void TruckAnimator::swing(GameObject& part, float speed) {
  if (gameObject().name() == kDiggerName) {
    horizRotate = std::clamp(horizRotate + speed, kDiggerSwingMin, kDiggerSwingMax);
    part.setLocalEulerAngles({0, horizRotate, 0});
  } else {
    horizRotate = std::clamp(horizRotate + speed * kLifterSwingRate, kLifterSwingMin, kLifterSwingMax);
    part.setLocalEulerAngles({horizRotate, 95, 86});
  }
}

// The clip keeps playing at the control's speed, held within its first
// second; a clip that stopped at an end is started again where it stands.
void TruckAnimator::runClip(GameObject& part, float speed) {
  AnimationState* s = defaultClipState(&part);
  if (!s) return;
  // Taken before play() and written back at the end, so restarting the clip does not lose the
  // part's position. A time of 1.03 becomes 1, and -0.02 becomes 0.
  const float time = std::clamp(s->time, 0.0f, kClipRange);
  s->speed = speed;
  if (!s->enabled) {
    part.getComponent<Animation>()->play(s->name);
    // The state is looked up afresh after play() instead of relying on the earlier pointer.
    if (!(s = defaultClipState(&part))) return;
  }
  s->time = time;
}

DC_REGISTER(TruckAnimator, c) {
  c.field("objects", &TruckAnimator::objects)
      .field("horizRotate", &TruckAnimator::horizRotate)
      .method("OnAnimationCompleteEvent", &TruckAnimator::OnAnimationCompleteEvent);
}

}  // namespace dc
