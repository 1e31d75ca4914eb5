/*
 * Drives a truck frame by frame with the steps inherited from TruckDrive. start settles the engine
 * power from the saved truck number and then runs the shared set-up. update computes the power,
 * steers, brakes or releases, and last moves the rendered wheels.
 */
#include "controls/drive_script.h"

#include "controls/editor_platform.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

namespace {

// Engine power by the saved "Truck": the upgrades of the first and second
// trucks. Anything else keeps the scene's value.
float enginePowerFor(int truck, float otherwise) {
  switch (truck) {
    case 1:
    case 3:
      return 45;
    case 2:
    case 4:
      return 40;
    default:
      return otherwise;
  }
}

}  // namespace

void DriveScript::start() {
  // With no saved truck the number is 0, which matches no case, so the scene's power stays; a
  // saved 3 gives 45.
  enginePower = enginePowerFor(Prefs::getInt(keys::Truck, 0), enginePower);
  setUpDrive();
}

void DriveScript::update() {
  applyCenterOfMass();
  computePower();
  // Read before the steering step, so that keyboard steering acts in the same frame.
  if (controls::isDesktopEditor(Platform)) readEditorInput();
  steerFrontWheels();
  if (brake > 0)
    applyBrakeTorques();
  else
    releaseBrakeTorques();
  readWheelSpeed();
  setEnginePitch();
  for (const auto& w : visibleFrontWheels)
    if (GameObject* g = w.get()) turnVisibleWheel(*g);
  const float dt = Time::deltaTime();
  for (const auto& w : visibleWheels)
    if (GameObject* g = w.get()) spinVisibleWheel(*g, dt);
}

void DriveScript::resumeTruck() {
  // Gives the body back to the physics, which does not move a kinematic one.
  if (Rigidbody* rb = body()) rb->setIsKinematic(false);
}

void DriveScript::levelComplete(GameObject*) { pauseTruck(); }

DC_REGISTER(DriveScript, c) {
  c.base<TruckDrive>()
      .field("visibleFrontWheels", &DriveScript::visibleFrontWheels)
      .method("resumeTruck", &DriveScript::resumeTruck)
      .method("levelComplete", &DriveScript::levelComplete);
}

}  // namespace dc
