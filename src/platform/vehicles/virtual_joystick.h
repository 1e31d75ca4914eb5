#pragma once
// An on-screen joystick: a UI knob the player drags within a circle. Its two
// axes are published under names ("Horizontal"/"Vertical" for the left stick,
// "H1"/"V1" for the right), read with VirtualJoystick::axis. A released knob
// springs back to the centre and its axes read 0.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class VirtualJoystick : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 60;     // canvas units the knob may travel
  Ref<GameObject> knob;  // moved with the finger (optional)

  Vec2 value() const noexcept { return value_; }  // each -1 .. 1

  // The value of a named axis over every live joystick (0 when none has it).
  static float axis(std::string_view name);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // Pointer events (bound to the stick's event trigger).
  void onPointerDown(Vec2 screen);
  void onDrag(Vec2 screen);
  void onPointerUp(Vec2 screen);

 private:
  void moveTo(Vec2 screen);
  void placeKnob();

  Vec2 value_{0};
  bool held_ = false;
  int pointer_ = 0;  // the pointer holding the knob
};

}  // namespace dc
