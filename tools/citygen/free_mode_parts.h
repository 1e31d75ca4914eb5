#pragma once
// Free mode's own parts on the vehicles the career shares with it: each
// truck's free-mode kit (its marker, the cab-view cycle with the driver's
// view, the pointer to the job, the camera swing over bridges) is switched
// on, and the helicopter's HUD comes out only when the helicopter's own
// free-mode part brings it (the first time the helicopter is taken).
#include <string>

#include "city.h"

namespace citygen {

// Overrides for a truck instance at `truckPath`: its kit on, and the HUD's
// cab-view button cycling the kit's cameras.
Json freeModeTruckOverrides(const std::string& truckPath);
// Overrides for the helicopter instance: its free-mode part on, and the
// parts that part brings out held back until then.
Json freeModeHeliOverrides();
// The button that holds and releases the game without the pause panel.
Json holdButton();

}  // namespace citygen
