/*
 * Copies the vehicle with the current code to the compass every frame.
 */
#include "navigation/change_map_target.h"

#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

void ChangeMapTarget::start() {
  // The order fixes the codes: 0 is truck1, 1 is truck2 and 2 is heli. Any other code leaves the
  // compass on its previous target.
  vehicles_[0] = truck1;
  vehicles_[1] = truck2;
  vehicles_[2] = heli;
}

void ChangeMapTarget::update() {
  MinimapCompass* compass = MMCompass.get();
  const int vehicle = GameConstants::vehicle;
  if (!compass || vehicle < 0 || vehicle > 2) return;
  compass->target = vehicles_[vehicle];
}

DC_REGISTER(ChangeMapTarget, c) {
  c.field("MMCompass", &ChangeMapTarget::MMCompass)
      .field("truck1", &ChangeMapTarget::truck1)
      .field("truck2", &ChangeMapTarget::truck2)
      .field("heli", &ChangeMapTarget::heli)
      .field("MiniMap", &ChangeMapTarget::MiniMap);
}

}  // namespace dc
