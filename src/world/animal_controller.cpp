/*
 * Samples the joystick once a frame, derives a speed from it, eases the global time scale back
 * toward 1 and lowers moveDirection.y. The order in update() matters to the log: moveDirection.y
 * is lowered before logStick() tests its sign.
 */
#include "world/animal_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "crane/joy_stick.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

Vec2 AnimalController::stick() const {
  const GameObject* g = moveJoystickObject.get();
  const JoyStick* s = g ? g->getComponent<JoyStick>() : nullptr;
  // A missing object, a missing component and a disabled stick all read as centred, so finalSpeed
  // drops to 0 instead of keeping its last value.
  if (!s || !s->isActiveAndEnabled()) return Vec2(0);
  const Vec3 p = s->GetPosition();
  return Vec2(p.x, p.y);
}

void AnimalController::update() {
  const Vec2 at = stick();
  // The larger axis counts, not the length: a stick at (0.6, -0.8) with speed 5 gives 4.
  finalSpeed = std::max(std::abs(at.x), std::abs(at.y)) * speed;
  // The step is per frame, not per second: from 0.5 it takes 17 frames to reach 1. A scale of 1 or
  // more is left alone.
  if (const float scale = Time::timeScale(); scale < 1) Time::setTimeScale(std::min(scale + kSpeedRecovery, 1.0f));
  moveDirection.y -= kFall * Time::deltaTime();
  logStick(at.y);
}

// The stick's height, once for each rule that holds: below 0; off centre
// but under half-way while moveDirection points down or level; half-way or
// more. A frame that would write the lines the last one wrote writes none.
void AnimalController::logStick(float y) {
  const float a = std::abs(y);
  // One bit per rule, and the first can join either of the others: y = -0.7 sets 1 and 4, giving
  // 5, so the same line is written twice.
  const int lines = (y < 0 ? 1 : 0) | (y != 0 && a < 0.5f && moveDirection.y <= 0 ? 2 : 0) | (a >= 0.5f ? 4 : 0);
  // With no line due the height does not matter; otherwise a new height or a new set of rules logs
  // again.
  const bool same = lines == loggedLines_ && (lines == 0 || y == loggedY_);
  loggedLines_ = lines;
  loggedY_ = y;
  if (same) return;
  for (int bit = 1; bit <= 4; bit <<= 1)
    if (lines & bit) Log::write(fmt::format("y{}", y));
}

DC_REGISTER(AnimalController, c) {
  c.field("moveJoystickObject", &AnimalController::moveJoystickObject)
      .field("speed", &AnimalController::speed)
      .field("finalSpeed", &AnimalController::finalSpeed)
      .field("jumpSpeed", &AnimalController::jumpSpeed)
      .field("canJump", &AnimalController::canJump)
      .field("moveDirection", &AnimalController::moveDirection)
      .field("radius", &AnimalController::radius)
      .field("AnimalObject", &AnimalController::AnimalObject)
      .field("velocity", &AnimalController::velocity)
      .field("hitCount", &AnimalController::hitCount)
      .field("distance", &AnimalController::distance)
      .field("chek", &AnimalController::chek)
      .field("stuff", &AnimalController::stuff)
      .field("mainAudioSource", &AnimalController::mainAudioSource);
}

}  // namespace dc
