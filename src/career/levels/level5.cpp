#include "career/levels/level5.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

// With both bins loaded: the dump sign, the dump dialogue and the praise
// once; the dump at the yard then ends the level.
void Level5::dumpStage() {
  if (!sliderAt(slider, 1.0f)) return;
  showDumpSign(truck1Objects);
  CareerModeManager* m = manager.get();
  if (m && consume(m->isDumpGarbageDialogue)) {
    m->ShowDumpGarbageDialogue();
    praise(kLoadedText, false);
  }
  if (consume(GameConstants::isDrumDroped)) {
    objective = kBins;
    ObjectiveCompleted();
  }
}

DC_REGISTER(Level5, c) {
  c.validate([](const Level5& l) { return checkBinLevel(l, {.truck1 = 4}); });
  levelFields(c,
              "congratsDialog congratsText changeControls truck1Objects spawnpoints slider Garage objective mainCam "
              "manager truck1Pos truck1Textures");
  levelMethods(c, "Objective1 Objective2 ObjectiveCompleted LevelCompleted GameOver PressOk ChangeTruck1Texture");
}

}  // namespace dc
