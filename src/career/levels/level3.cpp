/*
 * Registers the level's fields and methods along with a check that asks for three elements of the
 * first truck; the play itself comes from BinsInTurnLevel.
 */
#include "career/levels/level3.h"

#include "career/levels/level_registration.h"

namespace dc {

using namespace levels;

DC_REGISTER(Level3, c) {
  c.validate([](const Level3& l) { return checkBinLevel(l, {.truck1 = 3}); });
  levelFields(c,
              "congratsDialog congratsText changeControls truck1Objects spawnpoints slider objective mainCam manager "
              "truck1Pos truck1Textures");
  levelMethods(c,
               "Objective1 Objective2 Objective3 Objective4 ObjectiveCompleted LevelCompleted GameOver PressOk "
               "ChangeTruck1Texture");
}

}  // namespace dc
