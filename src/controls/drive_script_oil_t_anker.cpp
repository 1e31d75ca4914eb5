#include "controls/drive_script_oil_t_anker.h"

#include <string>

#include "controls/editor_platform.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

void DriveScript_OilTAnker::start() { setUpDrive(); }

void DriveScript_OilTAnker::castGroundRay() {
  const GameObject& self = gameObject();
  myRay = Ray{self.position(), -self.up()};
  if (!Physics::raycast(myRay, hit, kGroundRayLength)) return;
  if (const GameObject* g = hit.gameObject()) Log::write("RayCast Hit" + g->name());
}

void DriveScript_OilTAnker::update() {
  applyCenterOfMass();
  castGroundRay();
  computePower();
  if (controls::isDesktopEditor(Platform)) readEditorInput();
  steerFrontWheels();
  if (brake > 0) {
    applyBrakeTorques();
    setBrakeTorque(trailerWheelsCollider, brake);
  } else {
    releaseBrakeTorques();
    setBrakeTorque(trailerWheelsCollider, 0);
  }
  readWheelSpeed();
  setEnginePitch();
  // The trailer pushes while the truck rolls backwards, and lets go once it
  // does not: a push left on from the last backward frame would drive the
  // tanker on its own.
  setMotorTorque(trailerWheelsCollider, busSpeed < 0 ? power * kTrailerReverseShare : 0);

  const float dt = Time::deltaTime();
  for (std::size_t i = 0; i < visibleWheels.size(); ++i) {
    GameObject* g = visibleWheels[i].get();
    if (!g) continue;
    if (i < 2)
      turnVisibleWheel(*g);
    else
      spinVisibleWheel(*g, dt);
  }
}

DC_REGISTER(DriveScript_OilTAnker, c) {
  c.base<TruckDrive>().field("trailerWheelsCollider", &DriveScript_OilTAnker::trailerWheelsCollider);
}

}  // namespace dc
