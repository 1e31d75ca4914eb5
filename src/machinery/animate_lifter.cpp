/*
 * Plays out picking up and setting down a garbage drum as two button-driven sequences. Each
 * handler hides its button, plays a lifter clip on the truck body and starts a coroutine that
 * swaps drums in step with it. The lift ends by offering the drop button, and the lowering ends in
 * releaseTruck(), which gives the truck back to the player. A failed step ends the sequence there.
 */
#include "machinery/animate_lifter.h"

#include <string_view>

#include "controls/change_slider.h"
#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

using machinery::at;
using machinery::setActive;

namespace {

constexpr std::string_view kLifterUpClip = "Take 0010";
constexpr std::string_view kLifterDownClip = "Take 0011";

bool playOnBody(GameObject* body, std::string_view clip) {
  Animation* anim = body ? body->getComponent<Animation>() : nullptr;
  if (!anim) return false;
  anim->play(clip);
  return true;
}

}  // namespace

void AnimateLifter::onClickPickUpButton() {
  GameConstants::ifHidePanel = true;
  // Hidden first, so a second press cannot start another liftDrum() alongside this one.
  if (!setActive(pickUpButton, false)) return;
  if (!playOnBody(at(truckComponents, kTruckBody), kLifterUpClip)) return;
  startCoroutine(liftDrum());
}

// The drum leaves its placeholder for the lifter, is tipped, and the garbage
// falls; then the drop button is offered.
Coroutine AnimateLifter::liftDrum() {
  // Fixed waits time the steps, not the clip's own progress, so a clip of another length needs the
  // waits adjusted.
  co_await wait(kReachDrumWait);
  if (!setActive(garbageDummyDrum, false)) co_return;
  GameObject* held = at(truckComponents, kHeldDrum);
  if (!held) co_return;
  held->setActive(true);
  co_await wait(kTipDrumWait);
  if (!setActive(garbageParticle, true)) co_return;
  co_await wait(kGarbageFallWait);
  if (!setActive(garbageParticle, false)) co_return;
  // Offered only after the garbage has stopped, so lowering cannot overlap the lift.
  setActive(dropButton, true);
}

void AnimateLifter::onClickDropButton() {
  if (!setActive(dropButton, false)) return;
  if (!playOnBody(at(truckComponents, kTruckBody), kLifterDownClip)) return;
  startCoroutine(lowerDrum());
}

Coroutine AnimateLifter::lowerDrum() {
  co_await wait(kSetDownWait);
  // The reverse of the swap in liftDrum(): the placeholder comes back as the held drum goes, with
  // no wait between them.
  if (!setActive(garbageDummyDrum, true)) co_return;
  GameObject* held = at(truckComponents, kHeldDrum);
  if (!held) co_return;
  held->setActive(false);
  co_await wait(kReleaseWait);
  releaseTruck();
}

void AnimateLifter::releaseTruck() {
  GameObject* body = at(truckComponents, kTruckBody);
  // With kinematic off, physics can move the body again.
  if (!machinery::setKinematic(body, false)) return;
  body->setActive(true);
  GameObject* released = at(truckComponents, kReleased);
  if (!released) return;
  released->setActive(true);
  // The test stops at the first false, so the main camera is left alone if the garbage camera
  // could not be switched off.
  if (!setActive(garbageCamera, false) || !setActive(mainCamera, true)) return;
  // Free mode records the pick-up and clears the flag set in onClickPickUpButton(); career mode
  // calls the slider's change() instead.
  if (machinery::inFreeMode()) {
    GameConstants::isDrumPicked = true;
    GameConstants::ifHidePanel = false;
  }
  if (machinery::inCareerMode())
    if (ChangeSlider* s = slider.get()) s->change();
}

DC_REGISTER(AnimateLifter, c) {
  c.field("slider", &AnimateLifter::slider)
      .field("pickUpButton", &AnimateLifter::pickUpButton)
      .field("dropButton", &AnimateLifter::dropButton)
      .field("truckComponents", &AnimateLifter::truckComponents)
      .field("garbageDummyDrum", &AnimateLifter::garbageDummyDrum)
      .field("garbageParticle", &AnimateLifter::garbageParticle)
      .field("garbageCamera", &AnimateLifter::garbageCamera)
      .field("mainCamera", &AnimateLifter::mainCamera)
      .field("garbageDrum", &AnimateLifter::garbageDrum)
      .field("truckControls", &AnimateLifter::truckControls)
      .field("isFirstTaskRunning", &AnimateLifter::isFirstTaskRunning)
      .field("isSecondTaskRunning", &AnimateLifter::isSecondTaskRunning)
      .method("onClickPickUpButton", &AnimateLifter::onClickPickUpButton)
      .method("onClickDropButton", &AnimateLifter::onClickDropButton);
}

}  // namespace dc
