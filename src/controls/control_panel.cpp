/*
 * Collects the active controls into one list per physics step and hands it to the subscribers.
 * Joystick axes are turned into codes by thresholds, and keys by their position in keyCodes. The
 * list is cleared and refilled each step, and the music key is handled apart from it.
 */
#include "controls/control_panel.h"

#include <algorithm>

#include "platform/core/registration.h"
#include "platform/services/input.h"
#include "platform/vehicles/virtual_joystick.h"
#include "state/scene_ids.h"

namespace dc {

ControlPanel::ControlPanel()
    : SpeedUp(ids::key::Space),
      SpeedDown(ids::key::C),
      Forward(ids::key::W),
      Back(ids::key::S),
      Left(ids::key::A),
      Right(ids::key::D),
      TurnLeft(ids::key::Q),
      TurnRight(ids::key::E),
      MusicOffOn(ids::key::M) {}

void ControlPanel::start() {
  // The order must match the PressedKeyCode values, because collectKeys casts the index to the
  // code.
  keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
  // Eight keys plus at most one code from each of three axes make 11 entries, so the list needn't
  // grow later.
  pressed_.reserve(kCodeCount + 3);
}

void ControlPanel::fixedUpdate() {
  pressed_.clear();
  collectJoysticks();
  collectKeys();
  // Subscribers get a reference to the reused list, so one that needs the codes after this step
  // must copy them.
  if (KeyPressed.size() > 0) KeyPressed.invoke(pressed_);
  serveMusicKey();
}

// The right stick's "H1" axis is not read: turning comes from the keyboard.
void ControlPanel::collectJoysticks() {
  const float sideways = VirtualJoystick::axis("Horizontal");
  // The comparison is strict: 0.6 adds nothing, 0.7 adds RightPressed and -0.7 LeftPressed.
  if (sideways > kSidewaysThreshold)
    pressed_.push_back(PressedKeyCode::RightPressed);
  else if (sideways < -kSidewaysThreshold)
    pressed_.push_back(PressedKeyCode::LeftPressed);
  const float forward = VirtualJoystick::axis("Vertical");
  if (forward > kForwardThreshold)
    pressed_.push_back(PressedKeyCode::ForwardPressed);
  else if (forward < -kForwardThreshold)
    pressed_.push_back(PressedKeyCode::BackPressed);
  const float speed = VirtualJoystick::axis("V1");
  if (speed > kSpeedThreshold)
    pressed_.push_back(PressedKeyCode::SpeedUpPressed);
  else if (speed < -kSpeedThreshold)
    pressed_.push_back(PressedKeyCode::SpeedDownPressed);
}

void ControlPanel::collectKeys() {
  // The cap keeps the cast below within the eight codes, as keyCodes is a registered field and
  // could be longer.
  const std::size_t n = std::min<std::size_t>(keyCodes.size(), kCodeCount);
  // A held key adds its code even if a stick already did, so D with the stick to the right gives
  // RightPressed twice.
  for (std::size_t i = 0; i < n; ++i)
    if (Input::getKey(keyCodes[i])) pressed_.push_back(static_cast<PressedKeyCode>(i));
}

void ControlPanel::serveMusicKey() {
  AudioSource* music = MusicSound.get();
  // Once the volume is 1 this returns early, so holding the key doesn't restart the music every
  // step.
  if (!music || music->volume == 1 || !Input::getKey(MusicOffOn)) return;
  music->volume = 1;
  music->play();
}

DC_REGISTER(ControlPanel, c) {
  c.field("MusicSound", &ControlPanel::MusicSound)
      .field("SpeedUp", &ControlPanel::SpeedUp)
      .field("SpeedDown", &ControlPanel::SpeedDown)
      .field("Forward", &ControlPanel::Forward)
      .field("Back", &ControlPanel::Back)
      .field("Left", &ControlPanel::Left)
      .field("Right", &ControlPanel::Right)
      .field("TurnLeft", &ControlPanel::TurnLeft)
      .field("TurnRight", &ControlPanel::TurnRight)
      .field("MusicOffOn", &ControlPanel::MusicOffOn)
      .field("keyCodes", &ControlPanel::keyCodes);
}

}  // namespace dc
