#pragma once
// Reads the crane controls every frame and drives the arm of the model in
// use: the slider's height moves part 0, the knob's vertical axis part
// `buttonIndex` and its horizontal axis part 2 (the swing).
#include "crane/joy_stick.h"
#include "crane/truck_animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class RotationControlScript : public Component {
 public:
  Ref<GameObject> digger;  // the two crane models
  Ref<GameObject> lifter;
  Ref<JoyStick> joyStick;         // two-axis knob
  Ref<GameObject> slider;         // one-axis control: its local height, 0 at rest
  float speedOffset = 0.000001f;  // control value to animation speed
  bool diggerSelected = true;     // the model used at start
  int buttonIndex = 1;            // the part the knob's vertical axis drives
  Ref<TruckAnimator> TruckAnimatorObj;

  // Uses the digger's animator when true, the lifter's when false.
  void SelectDigger(bool shouldSelect);
  void setCrane(TruckAnimator* tempCrane);

  // The three do the same: part `index` at speedOffset x speed.
  void joystickStateDownCrane1Part1(int index, float speed);
  void joystickStateUpCrane1Part1(int index, float speed);
  void joystickStateZeroCrane1Part1(int index, float speed);

  void start() override;
  void update() override;

 private:
  void drive(int index, float value);
  void animate(int index, float speed);
};

}  // namespace dc
