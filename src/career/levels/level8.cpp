/*
 * Supplies the dump stage between the shared loading and helicopter stages. The drum's drop, taken
 * once by `consume`, starts a coroutine that puts the truck away after a wait.
 */
#include "career/levels/level8.h"

#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level8::dumpStage() {
  logRunning(2);
  if (consume(GameConstants::isDrumDroped)) truckStageDone(Objective2Completed(), 2, nullptr);
}

Coroutine Level8::Objective2Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck1Objects);
  praise(kTruckDoneText, false);
  // Called right after the praise, so the helicopter comes out without waiting for the dialog's
  // OK.
  Objective3();
}

DC_REGISTER(Level8, c) {
  c.validate([](const Level8& l) { return checkBinLevel(l, {.truck1 = 5, .heli = 2}); });
  levelFields(c,
              "congratsDialog congratsText changeControls truck1Objects heliObjects spawnpoints slider respawned "
              "objective mainCam manager truck1Pos truck1Textures");
  levelMethods(c,
               "Objective1 Objective2 Objective2Completed Objective3 Objective3Completed LevelCompleted GameOver "
               "PressOk ChangeTruck1Texture fadein fadeout");
}

}  // namespace dc
