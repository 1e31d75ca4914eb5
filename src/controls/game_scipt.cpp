/*
 * Registers the component's single field and its two empty handlers by name.
 */
#include "controls/game_scipt.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(GameScipt, c) {
  c.field("driveScript", &GameScipt::driveScript)
      .method("Accelrate", &GameScipt::Accelrate)
      .method("Break", &GameScipt::Break);
}

}  // namespace dc
