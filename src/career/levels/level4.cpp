/*
 * Registers the sweeping variant of BinsInTurnLevel. Its check asks for as many patches as must be
 * swept to bring out the bucket, since with fewer it would stay hidden.
 */
#include "career/levels/level4.h"

#include "career/levels/level_registration.h"

namespace dc {

using namespace levels;

DC_REGISTER(Level4, c) {
  c.validate(
      [](const Level4& l) { return checkBinLevel(l, {.truck2 = 3, .patches = LevelScript::kPatchesToShowBucket}); });
  levelFields(c,
              "congratsDialog congratsText once changeControls truck2Objects spawnpoints slider patches isCleaned "
              "objective mainCam manager truck2Pos truck2FTextures truck2BTextures");
  levelMethods(c,
               "Objective1 Objective2 Objective3 Objective4 ObjectiveCompleted LevelCompleted GameOver PressOk "
               "ChangeTruck2Texture");
}

}  // namespace dc
