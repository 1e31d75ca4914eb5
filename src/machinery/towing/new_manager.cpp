/*
 * Reads the saved level once at start, shows its number and switches on the objects for that kind
 * of tow. Nothing is switched off here, so the objects have to be inactive in the scene beforehand
 * for the choice to show.
 */
#include "machinery/towing/new_manager.h"

#include <string>

#include "machinery/machinery_refs.h"
#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

namespace dc {

// Level 7 gives true; levels 4 and 6 fall to the default and are picked up by towsAeroplane() in
// start(). A number in neither set, such as 11, only gets its label written.
bool NewManager::towsRoadVehicle(int level) noexcept {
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

void NewManager::start() {
  const int saved = Prefs::getInt(keys::level);
  if (TextMesh3D* text = level.get()) text->setText(std::to_string(saved));
  if (towsRoadVehicle(saved)) {
    machinery::setActive(TowTruck, true);
    machinery::setActive(Plow_2dCamera, true);
    machinery::setActive(TowMainCam, true);
  } else if (towsAeroplane(saved)) {
    machinery::setActive(FlugTowAnimation, true);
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
