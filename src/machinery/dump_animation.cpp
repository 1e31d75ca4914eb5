/*
 * Drives a tipping clip by its speed: a press starts it at 1 and a release sets it to 0. The first
 * press also sets garbageDroped and starts a coroutine that times the particles independently of
 * how long the button is held.
 */
#include "machinery/dump_animation.h"

#include <string_view>

#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {

constexpr std::string_view kTipState = "FinalMainPartGarbageAnimation";

Animation* tipping(const Ref<GameObject>& body) {
  GameObject* g = body.get();
  return g ? g->getComponent<Animation>() : nullptr;
}

bool setTipSpeed(Animation& anim, float speed) {
  AnimationState* s = anim.state(kTipState);
  if (!s) return false;
  s->speed = speed;
  return true;
}

}  // namespace

void DumpAnimation::PointerDown() {
  if (!garbageDroped) {
    garbageDroped = true;
    AudioSource* sound = garbageDropSound.get();
    if (!sound) return;
    sound->play();
    startCoroutine(dropGarbage());
  }
  Animation* anim = tipping(MainPartAnimation);
  if (!anim) return;
  // A clip that is no longer playing needs play to run again, and the speed must be raised because
  // the last release left it at 0.
  anim->play();
  setTipSpeed(*anim, 1);
}

void DumpAnimation::PointerUp() {
  // Speed 0 freezes the clip where it is, so the body stays tipped.
  if (Animation* anim = tipping(MainPartAnimation)) setTipSpeed(*anim, 0);
}

// The particles come on 2 seconds after the first press and go off at 5.
Coroutine DumpAnimation::dropGarbage() {
  co_await wait(kGarbageStartWait);
  if (!machinery::setActive(garbageParticles, true)) co_return;
  co_await wait(kGarbageFallWait);
  machinery::setActive(garbageParticles, false);
}

DC_REGISTER(DumpAnimation, c) {
  c.field("garbageDropSound", &DumpAnimation::garbageDropSound)
      .field("MainPartAnimation", &DumpAnimation::MainPartAnimation)
      .field("garbageParticles", &DumpAnimation::garbageParticles)
      .field("garbageDroped", &DumpAnimation::garbageDroped)
      .method("PointerDown", &DumpAnimation::PointerDown)
      .method("PointerUp", &DumpAnimation::PointerUp);
}

}  // namespace dc
