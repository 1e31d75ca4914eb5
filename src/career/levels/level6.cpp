#include "career/levels/level6.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level6::update() {
  TwoBinsDumpLevel::update();
  sweepPraise(truck2Objects, sliderAt(slider, 1.0f) && GameConstants::isBucketDroped, kDumpedText, kHalfText);
}

// Both buckets loaded: the dump sign and the dump dialogue once; the dump at
// the yard with every patch clean ends the level.
void Level6::dumpStage() {
  isCleaned = allClean(patches);
  if (sliderAt(slider, 1.0f)) {
    showDumpSign(truck2Objects);
    dumpGarbageDialogueOnce(manager.get());
  }
  if (sliderAt(slider, 1.0f) && GameConstants::isBucketDroped && isCleaned) {
    GameConstants::isBucketDroped = false;
    objective = kBuckets;
    ObjectiveCompleted();
  }
}

DC_REGISTER(Level6, c) {
  c.validate(
      [](const Level6& l) { return checkBinLevel(l, {.truck2 = 4, .patches = LevelScript::kPatchesToShowBucket}); });
  levelFields(c,
              "congratsDialog congratsText once changeControls truck2Objects spawnpoints slider Garage patches "
              "isCleaned objective mainCam manager truck2Pos truck2FTextures truck2BTextures");
  levelMethods(c, "Objective1 Objective2 ObjectiveCompleted LevelCompleted GameOver PressOk ChangeTruck2Texture");
}

}  // namespace dc
