/*
 * Passes the positions of a slider and a two-axis knob to the animator of the crane in use, once
 * per frame. update() reads the controls, drive() sorts each value by sign, and the three handlers
 * all end in animate(), which scales the value and calls AnimateArms(). TruckAnimatorObj is the
 * shared link: start(), SelectDigger() and setCrane() replace it, and the next update() drives
 * whatever it then refers to.
 */
#include "crane/rotation_control_script.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

namespace {
constexpr int kSliderPart = 0;
constexpr int kKnobHorizontalPart = 2;

// Null when the model is gone or has no TruckAnimator; the controls then move nothing, because
// animate() checks the reference.
TruckAnimator* animatorOf(const Ref<GameObject>& model) {
  GameObject* g = model.get();
  return g ? g->getComponent<TruckAnimator>() : nullptr;
}
}  // namespace

void RotationControlScript::start() {
  TruckAnimatorObj = animatorOf(diggerSelected ? digger : lifter);
  // Overwrites a value set through the registered field, so the knob's vertical axis starts on
  // part 1 in each case.
  buttonIndex = 1;
}

void RotationControlScript::update() {
  GameObject* s = slider.get();
  // A missing slider ends the update here, so the knob is not read either.
  if (!s) return;
  drive(kSliderPart, s->localPosition().y);
  JoyStick* knob = joyStick.get();
  if (!knob) return;
  const Vec3 knobAt = knob->GetPosition();
  drive(buttonIndex, knobAt.y);
  drive(kKnobHorizontalPart, knobAt.x);
}

// Zero is passed on as well: a clip keeps the last speed it was given, so a part would go on
// moving after its control returned to rest if this call were left out.
void RotationControlScript::drive(int index, float value) {
  if (value < 0)
    joystickStateDownCrane1Part1(index, value);
  else if (value > 0)
    joystickStateUpCrane1Part1(index, value);
  else
    joystickStateZeroCrane1Part1(index, value);
}

// Leaves diggerSelected as it was, since that flag only picks the model in start().
void RotationControlScript::SelectDigger(bool shouldSelect) {
  TruckAnimatorObj = animatorOf(shouldSelect ? digger : lifter);
  Log::write(shouldSelect ? "selecting digger" : "selecting lifter");
}

// Null is accepted: it detaches the controls from the cranes, and the log line then ends without
// an id.
void RotationControlScript::setCrane(TruckAnimator* tempCrane) {
  TruckAnimatorObj = tempCrane;
  Log::write("Setting Crane instance id:" + (tempCrane ? std::to_string(tempCrane->handle().index) : std::string()));
}

void RotationControlScript::joystickStateDownCrane1Part1(int index, float speed) { animate(index, speed); }
void RotationControlScript::joystickStateUpCrane1Part1(int index, float speed) { animate(index, speed); }
void RotationControlScript::joystickStateZeroCrane1Part1(int index, float speed) { animate(index, speed); }

void RotationControlScript::animate(int index, float speed) {
  // With the default speedOffset, a knob value of 2 reaches the animator as 0.000002.
  if (TruckAnimator* a = TruckAnimatorObj.get()) a->AnimateArms(index, speedOffset * speed);
}

DC_REGISTER(RotationControlScript, c) {
  c.field("digger", &RotationControlScript::digger)
      .field("lifter", &RotationControlScript::lifter)
      .field("joyStick", &RotationControlScript::joyStick)
      .field("slider", &RotationControlScript::slider)
      .field("speedOffset", &RotationControlScript::speedOffset)
      .field("diggerSelected", &RotationControlScript::diggerSelected)
      .field("buttonIndex", &RotationControlScript::buttonIndex)
      .field("TruckAnimatorObj", &RotationControlScript::TruckAnimatorObj)
      .method("SelectDigger", &RotationControlScript::SelectDigger);
}

}  // namespace dc
