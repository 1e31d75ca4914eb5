/*
 * Maps the chosen control mode to the set of HUD widgets that should be visible. Both truck
 * methods pass their own widgets to one shared routine, while the helicopter has only a joystick
 * to switch. The mode is read anew on every call, so a changed setting takes effect only when one
 * of these methods is called again.
 */
#include "controls/change_controls.h"

#include <utility>

#include "platform/core/registration.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

// False when the reference is missing: the caller stops there.
bool show(const Ref<GameObject>& ref, bool on) {
  GameObject* g = ref.get();
  if (!g) return false;
  g->setActive(on);
  return true;
}

}  // namespace

void ChangeControls::showFor(const TruckWidgets& w) {
  // The accelerator belongs to every mode, so it is shown before the mode is examined; an unknown
  // mode leaves the other widgets as they were.
  if (!show(w.accelerator, true)) return;
  const std::string& mode = GameConstants::controls;
  bool wheel = false, arrows = false, tilt = false;
  if (mode == ids::controls::Steering)
    wheel = true;
  else if (mode == ids::controls::Arrow)
    arrows = true;
  else if (mode == ids::controls::Tilt)
    tilt = true;
  else
    return;
  // The two brakes exclude each other. Arrow mode, for example, gives wheel off, both arrows on,
  // brake on and tilt brake off.
  const std::pair<const Ref<GameObject>*, bool> widgets[] = {
      {&w.wheel, wheel}, {&w.left, arrows}, {&w.right, arrows}, {&w.brake, !tilt}, {&w.tiltBrake, tilt}};
  // Widgets are switched in table order, and those after a missing one keep their state.
  for (const auto& [widget, on] : widgets)
    if (!show(*widget, on)) return;
}

void ChangeControls::changeTruck1Controls() {
  advance(iterator);
  // The order must follow the members of TruckWidgets. They all have the same type, so the
  // compiler won't notice two swapped entries.
  showFor({steering, leftArrow, rightArrow, accelrate, brake, brake1});
}

void ChangeControls::changeTruck2Controls() {
  advance(iterator1);
  showFor({steering1, leftArrow1, rightArrow1, accelrate1, brake2, brake21});
}

// Each call stops only itself on a missing reference, so the others still run.
void ChangeControls::changeAllControls() {
  changeTruck1Controls();
  changeTruck2Controls();
  changeHeliControls();
}

// The joystick steers in steering mode; tilt mode steers by the device, and
// arrow mode leaves the joystick as it is.
void ChangeControls::changeHeliControls() {
  const std::string& mode = GameConstants::controls;
  if (mode == ids::controls::Steering)
    show(heliJoystick, true);
  else if (mode == ids::controls::Tilt)
    show(heliJoystick, false);
}

DC_REGISTER(ChangeControls, c) {
  c.field("steering", &ChangeControls::steering)
      .field("leftArrow", &ChangeControls::leftArrow)
      .field("rightArrow", &ChangeControls::rightArrow)
      .field("accelrate", &ChangeControls::accelrate)
      .field("brake", &ChangeControls::brake)
      .field("brake1", &ChangeControls::brake1)
      .field("steering1", &ChangeControls::steering1)
      .field("leftArrow1", &ChangeControls::leftArrow1)
      .field("rightArrow1", &ChangeControls::rightArrow1)
      .field("accelrate1", &ChangeControls::accelrate1)
      .field("brake2", &ChangeControls::brake2)
      .field("brake21", &ChangeControls::brake21)
      .field("heliJoystick", &ChangeControls::heliJoystick)
      .field("iterator", &ChangeControls::iterator)
      .field("iterator1", &ChangeControls::iterator1)
      .method("changeTruck1Controls", &ChangeControls::changeTruck1Controls)
      .method("changeTruck2Controls", &ChangeControls::changeTruck2Controls)
      .method("changeHeliControls", &ChangeControls::changeHeliControls);
}

}  // namespace dc
