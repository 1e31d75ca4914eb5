/*
 * Axis input and outside callers meet in one cross-fade helper: update() polls the axes, while the
 * public steer, idle and reverse calls ask for a clip directly. Nothing here records which clip is
 * playing, so a held axis asks for the same clip again on the next frame and can replace a clip
 * that other code has just requested.
 */
#include "machinery/bike_animation_controller.h"

#include "platform/core/registration.h"
#include "platform/services/input.h"

namespace dc {

namespace {
constexpr const char* kLeft = "DriveLeft";
constexpr const char* kRight = "DriveRight";
// These strings go to crossFade as they stand, so they have to match the clip names of the
// Animation, spelling included.
constexpr const char* kIdle = "Idel";
constexpr const char* kReverse = "reverseAnimationClip";
}  // namespace

void BikeAnimationController::fadeTo(const char* clip) {
  if (Animation* a = animationComponent.get()) a->crossFade(clip);
}

void BikeAnimationController::update() { leanBy(Input::getAxis("Horizontal"), Input::getAxis("Vertical")); }

// The vertical axis is read with the horizontal one but changes nothing.
void BikeAnimationController::leanBy(float horizontal, float /*vertical*/) {
  // Both tests are strict, so an axis at exactly 0 asks for no clip and there is no fade back to
  // idle from here.
  if (horizontal > 0)
    fadeTo(kLeft);
  else if (horizontal < 0)
    fadeTo(kRight);
}

void BikeAnimationController::animateSteer(float steerAngle, float maximumSteer) {
  if (steerAngle < 0 && steerAngle < maximumSteer)
    fadeTo(kLeft);
  else if (steerAngle > 0 && steerAngle > maximumSteer)
    fadeTo(kRight);
}

void BikeAnimationController::animateIdel() { fadeTo(kIdle); }
void BikeAnimationController::animateReverse() { fadeTo(kReverse); }
void BikeAnimationController::steerLeft(float /*ignored*/) { fadeTo(kLeft); }
void BikeAnimationController::steerRight(float /*ignored*/) { fadeTo(kRight); }

DC_REGISTER(BikeAnimationController, c) {
  c.field("animationComponent", &BikeAnimationController::animationComponent)
      .field("animatorComponent", &BikeAnimationController::animatorComponent)
      .method("animateIdel", &BikeAnimationController::animateIdel)
      .method("animateReverse", &BikeAnimationController::animateReverse)
      .method("steerLeft", &BikeAnimationController::steerLeft)
      .method("steerRight", &BikeAnimationController::steerRight);
}

}  // namespace dc
