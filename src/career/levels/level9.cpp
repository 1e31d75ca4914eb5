/*
 * Adds sweeping to the shared bins-then-helicopter play: the dump stage also needs every patch
 * clean, and the helicopter stage is the level's own. After the stages, each frame also compares
 * the swept-patch counter with the number that earns praise.
 */
#include "career/levels/level9.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

// The fifth swept patch holds play for a word of praise, whatever the stage.
void Level9::update() {
  BinsThenHeliLevel::update();
  // The counter can stay at 5 for many frames; `once` keeps the dialog from opening again in each
  // of them.
  if (DustyPlaneCollision::counter == kPatchesForPraise && !once) {
    once = true;
    praise(kPatchesText, true, true);
  }
}

void Level9::dumpStage() {
  isCleaned = allClean(patches);
  logRunning(2);
  // The drop flag survives this return, so a bucket dumped too early counts once the last patch is
  // clean.
  if (!GameConstants::isBucketDroped || !isCleaned) return;
  GameConstants::isBucketDroped = false;
  truckStageDone(Objective2Completed(), 2, kTruckDoneText);
}

void Level9::heliStage() {
  if (containerPickedDialogue(manager.get())) setActive(heliObjects, kBin, true);
  logRunning(3);
  if (!consumeContainerDrop()) return;
  // Moves past the last index of the stage table, 2, so this stage is not run again.
  objective = 3;
  Objective3Completed();
  logCompleted(3);
}

// Game time: the wait runs once the player has closed the dialog.
Coroutine Level9::Objective2Completed() { return changeVehicle(truck2Objects, &Level9::Objective3); }

void Level9::ChangeTruck2Texture() {
  Log::write("Texture2 called ......");
  if (!paintTruck2(truck2Objects, truck2FTextures, truck2BTextures)) return;
  // paintTruck2 succeeds only for texture 0 or 1, so the second text stands for 1.
  Log::write(GameConstants::texture == 0 ? "Texture2 change called......000" : "Texture2 change called......111");
}

DC_REGISTER(Level9, c) {
  c.validate([](const Level9& l) { return checkBinLevel(l, {.truck2 = 5, .heli = 3, .patches = 1}); });
  levelFields(c,
              "congratsDialog congratsText once onceDropped changeControls truck2Objects heliObjects spawnpoints "
              "slider respawned isCleaned patches objective mainCam manager truck2Pos truck2FTextures truck2BTextures");
  levelMethods(c,
               "Objective1 Objective2 Objective2Completed Objective3 Objective3Completed LevelCompleted GameOver "
               "PressOk ChangeTruck2Texture fadein fadeout");
}

}  // namespace dc
