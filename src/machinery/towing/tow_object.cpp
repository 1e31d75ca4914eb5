/*
 * Chooses a road vehicle from the saved level number and connects it to the hinge on this object
 * when the scene starts. The number is first mapped to a kind, the kind selects an object and its
 * rigid body, and the two are then coupled together.
 */
#include "machinery/towing/tow_object.h"

#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

// Level 7 gives Bus, for example, while 0, 11 or a negative number falls through to None.
TowObject::Towed TowObject::towedFor(int level) noexcept {
  switch (level) {
    case 1:
    case 8:
      return Towed::Car;
    case 2:
    case 5:
    case 7:
    case 10:
      return Towed::Bus;
    case 3:
    case 9:
      return Towed::Jeep;
    default:
      return Towed::None;  // 4 and 6 tow the aeroplane, coupled by the player
  }
}

void TowObject::start() {
  switch (towedFor(Prefs::getInt(keys::level))) {
    case Towed::Car:
      couple(car, car_rigid);
      break;
    case Towed::Bus:
      couple(Bus, Bus_rigid);
      break;
    case Towed::Jeep:
      couple(jeep, jeep_rigid);
      break;
    case Towed::None:
      break;
  }
}

void TowObject::couple(const Ref<GameObject>& vehicle, const Ref<Rigidbody>& body) {
  GameObject* g = vehicle.get();
  // With no vehicle the hinge keeps its present connection, even if a body is set.
  if (!g) return;
  g->setActive(true);
  // The vehicle is activated first, so the hinge receives a body whose object has already been
  // switched on.
  if (HingeJoint* hinge = getComponent<HingeJoint>()) hinge->setConnectedBody(body.get());
}

DC_REGISTER(TowObject, c) {
  c.field("car", &TowObject::car)
      .field("Bus", &TowObject::Bus)
      .field("jeep", &TowObject::jeep)
      .field("car_rigid", &TowObject::car_rigid)
      .field("Bus_rigid", &TowObject::Bus_rigid)
      .field("jeep_rigid", &TowObject::jeep_rigid);
}

}  // namespace dc
