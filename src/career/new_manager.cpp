/*
 * Reads the saved level number once at start, writes it on a label, and switches on the objects of
 * the matching kind of tow.
 */
#include "career/new_manager.h"

#include <string>

#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

namespace {

// Reports whether there was an object to switch, which lets start() chain calls with &&.
bool set(const Ref<GameObject>& go, bool on) {
  GameObject* g = go.get();
  if (!g) return false;
  g->setActive(on);
  return true;
}

// The saved levels that tow a road vehicle, and those that tow the aeroplane.
bool towsRoadVehicle(int level) {
  switch (level) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
      return true;
    default:
      return false;
  }
}
bool towsAeroplane(int level) { return level == 4 || level == 6; }

}  // namespace

void NewManager::start() {
  const int saved = Prefs::getInt(keys::level);
  TextMesh3D* label = level.get();
  // The label is required: without it no tow objects are switched on either.
  if (!label) return;
  label->setText(std::to_string(saved));
  // The chain ends at the first unset object: without Plow_2dCamera the truck is on, but
  // TowMainCam is not touched. A number in neither group, such as 0 or 11, is only shown on the
  // label.
  if (towsRoadVehicle(saved)) {
    set(TowTruck, true) && set(Plow_2dCamera, true) && set(TowMainCam, true);
  } else if (towsAeroplane(saved)) {
    set(FlugTowAnimation, true);
  }
}

DC_REGISTER(NewManager, c) {
  c.field("TowTruck", &NewManager::TowTruck)
      .field("FlugTruck", &NewManager::FlugTruck)
      .field("Plow_2dCamera", &NewManager::Plow_2dCamera)
      .field("Flug_2dCamera", &NewManager::Flug_2dCamera)
      .field("TowMainCam", &NewManager::TowMainCam)
      .field("FlugMainCam", &NewManager::FlugMainCam)
      .field("level", &NewManager::level)
      .field("FlugTowAnimation", &NewManager::FlugTowAnimation);
}

}  // namespace dc
