/*
 * Polls the patches each frame while `sweeping` is set and completes the level once none is left
 * active. A crash or the finished sweep clears `sweeping`, which stops the polling.
 */
#include "career/levels/level2.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level2::start() {
  readyTruck2();
  if (GameObject* truck = at(truck2Objects, kVehicle)) truck->setRotation(Quat(1, 0, 0, 0));
  begin(kTruck2, 1, 4);
  Objective1();
}

void Level2::Objective1() {
  activate(truck2Objects);
  dialogue(&CareerModeManager::ShowCleanDirtyRoadsDialogue);
}

void Level2::update() {
  // Checked before the patches: a crash in the frame that cleans the last one counts as a loss,
  // since the return below skips the completion.
  if (consumeCrash()) {
    sweeping = false;
    GameOver();
  }
  if (!sweeping) return;
  isCleaned = allClean(patches);
  logRunning(4);
  if (isCleaned) {
    // Cleared at once, or every later frame would start another LevelCompleted.
    sweeping = false;
    startCoroutine(LevelCompleted());
    logCompleted(4);
  }
}

DC_REGISTER(Level2, c) {
  c.validate([](const Level2& l) {
    return Checks()
        .set(l.manager, "manager")
        .elements(l.truck2Objects, 2, "truck2Objects")
        .elements(l.patches, 1, "patches")
        .result();
  });
  levelFields(c, "changeControls truck2Objects patches isCleaned mainCam");
  c.field("objective", &Level2::sweeping);
  levelFields(c, "manager truck2Pos truck2FTextures truck2BTextures");
  levelMethods(c, "Objective1 LevelCompleted GameOver ChangeTruck2Texture");
}

}  // namespace dc
