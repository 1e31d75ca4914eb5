/*
 * Picks the truck from the saved level at start, then hands the wheel's turn to that truck's drive
 * script as an angle. The choice is made once, so a level saved later has no effect until start
 * runs again.
 */
#include "controls/rotation_tanker.h"

#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

GameObject* Rotation_Tanker::vehicleForLevel(int level) const {
  switch (level) {
    case 1:
    case 3:
    case 10:
      return Truck_Oil.get();
    case 4:
    case 6:
    case 8:
      return Truck_Car.get();
    default:
      return Truck.get();
  }
}

void Rotation_Tanker::start() {
  if (const GameObject* vehicle = vehicleForLevel(Prefs::getInt(keys::level, 0))) {
    const GameObject* front = vehicle->findChild("TruckFront");
    // A vehicle without a "TruckFront" child clears the reference; with no vehicle at all, the one
    // set in the scene stays.
    driveScript = front ? front->getComponent<DriveScript_OilTAnker>() : nullptr;
  }
  layOut(kTop, kGrow);
}

void Rotation_Tanker::applySteering() {
  DriveScript_OilTAnker* drive = driveScript.get();
  // A zero divider leaves the last angle in place instead of dividing by it.
  if (!drive || drive->divider == 0) return;
  drive->steer = total / drive->divider;
}

DC_REGISTER(Rotation_Tanker, c) {
  c.base<SteeringDial>()
      .field("driveScript", &Rotation_Tanker::driveScript)
      .field("hudScript", &Rotation_Tanker::hudScript)
      .field("Truck", &Rotation_Tanker::Truck)
      .field("Truck_Oil", &Rotation_Tanker::Truck_Oil)
      .field("Truck_Car", &Rotation_Tanker::Truck_Car);
}

}  // namespace dc
