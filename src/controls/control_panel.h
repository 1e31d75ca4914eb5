#pragma once
// The helicopter's control collector: each physics step it gathers the
// pressed controls from the two on-screen joysticks and the keyboard and
// raises KeyPressed with them (the helicopter's key handler subscribes).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

// A pressed control. The index of a key in ControlPanel::keyCodes is its code.
enum class PressedKeyCode : int {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

template <>
struct EnumNames<PressedKeyCode> {
  static constexpr std::pair<PressedKeyCode, const char*> values[] = {
      {PressedKeyCode::SpeedUpPressed, "SpeedUpPressed"},   {PressedKeyCode::SpeedDownPressed, "SpeedDownPressed"},
      {PressedKeyCode::ForwardPressed, "ForwardPressed"},   {PressedKeyCode::BackPressed, "BackPressed"},
      {PressedKeyCode::LeftPressed, "LeftPressed"},         {PressedKeyCode::RightPressed, "RightPressed"},
      {PressedKeyCode::TurnLeftPressed, "TurnLeftPressed"}, {PressedKeyCode::TurnRightPressed, "TurnRightPressed"}};
};

class ControlPanel : public Component {
 public:
  static constexpr int kCodeCount = 8;
  // Joystick thresholds: the left stick steers and moves, the right one
  // changes the engine force.
  static constexpr float kSidewaysThreshold = 0.6f;
  static constexpr float kForwardThreshold = 0.5f;
  static constexpr float kSpeedThreshold = 0.2f;

  Ref<AudioSource> MusicSound;  // the helicopter music
  // Key names; the defaults are Space, C, W, S, A, D, Q, E and M.
  std::string SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight, MusicOffOn;
  std::vector<std::string> keyCodes;  // the eight control keys in code order, filled at start
  // Raised every physics step while it has a subscriber, also with no code.
  Event<const std::vector<PressedKeyCode>&> KeyPressed;

  ControlPanel();

  void start() override;
  void fixedUpdate() override;

 private:
  void collectJoysticks();
  void collectKeys();
  void serveMusicKey();

  std::vector<PressedKeyCode> pressed_;  // reused every step
};

}  // namespace dc
