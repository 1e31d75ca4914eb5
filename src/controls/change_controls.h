#pragma once
// Shows the HUD controls of the chosen steering input (`controls` of the game
// state) for the vehicle being driven. Called at scene start by free mode
// and the level scripts.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ChangeControls : public Component {
 public:
  // The first garbage truck's HUD widgets.
  Ref<GameObject> steering, leftArrow, rightArrow, accelrate, brake, brake1;
  // The second garbage truck's.
  Ref<GameObject> steering1, leftArrow1, rightArrow1, accelrate1, brake2, brake21;
  Ref<GameObject> heliJoystick;  // the helicopter's steering joystick
  int iterator = 0;              // steps 0, 1, 2, 0 with each first-truck call; not read
  int iterator1 = 0;             // the same with each second-truck call

  void changeTruck1Controls();
  void changeTruck2Controls();
  void changeHeliControls();
  // All three, for a scene that brings out any of the vehicles.
  void changeAllControls();

 private:
  struct TruckWidgets {
    const Ref<GameObject>& wheel;
    const Ref<GameObject>& left;
    const Ref<GameObject>& right;
    const Ref<GameObject>& accelerator;
    const Ref<GameObject>& brake;
    const Ref<GameObject>& tiltBrake;  // the brake pedal of tilt mode
  };
  static void showFor(const TruckWidgets& w);
  static void advance(int& counter) { counter = (counter + 1) % 3; }
};

}  // namespace dc
