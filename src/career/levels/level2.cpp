/*
 * Runs a level with a single job: sweep every dirty patch with the second truck. Start places and
 * activates the truck, and each frame then checks the patches while a boolean says the job is
 * still open. The job closes either on a crash, which ends the game, or when all patches are
 * clean, which starts the delayed completion.
 */
#include "career/levels/level2.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level2::start() {
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck2Controls();
  placeVehicle(truck2Objects, truck2Pos);
  // Follows placeVehicle so that this rotation is the one the truck starts with.
  if (GameObject* truck = at(truck2Objects, kVehicle)) truck->setRotation(Quat(1, 0, 0, 0));
  GameConstants::vehicle = 1;
  GameConstants::selectedLevel = 1;
  GameConstants::divider = 4;
  setActive(mainCam, false);
  Objective1();
}

void Level2::Objective1() {
  activate(truck2Objects);
  if (CareerModeManager* m = manager.get()) m->ShowCleanDirtyRoadsDialogue();
}

void Level2::update() {
  if (consumeCrash()) {
    // Closes the job, so the test below returns and a crashed run cannot also be completed.
    objective = false;
    GameOver();
  }
  // start does not set objective, so the level relies on the field's initial or scene value being
  // true.
  if (!objective) return;
  isCleaned = allClean(patches);
  logRunning(4);
  if (isCleaned) {
    // Cleared in the same frame as the coroutine starts; otherwise each later frame would start
    // another LevelCompleted during the wait.
    objective = false;
    startCoroutine(LevelCompleted());
    logCompleted(4);
  }
}

Coroutine Level2::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  // The truck stays in place through the wait and is removed before the main camera takes over.
  putAway(truck2Objects);
  GameConstants::isLevelCompleted = true;
  saveProgress(2);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level2::GameOver() { gameOver(manager.get(), {&truck2Objects}); }

void Level2::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }

DC_REGISTER(Level2, c) {
  c.validate([](const Level2& l) {
     // At least one patch is required because the level's end depends entirely on allClean.
     return Checks()
         .set(l.manager, "manager")
         .elements(l.truck2Objects, 2, "truck2Objects")
         .elements(l.patches, 1, "patches")
         .result();
   })
      .field("changeControls", &Level2::changeControls)
      .field("truck2Objects", &Level2::truck2Objects)
      .field("patches", &Level2::patches)
      .field("isCleaned", &Level2::isCleaned)
      .field("mainCam", &Level2::mainCam)
      .field("objective", &Level2::objective)
      .field("manager", &Level2::manager)
      .field("truck2Pos", &Level2::truck2Pos)
      .field("truck2FTextures", &Level2::truck2FTextures)
      .field("truck2BTextures", &Level2::truck2BTextures)
      .method("Objective1", &Level2::Objective1)
      .method("LevelCompleted", &Level2::LevelCompleted)
      .method("GameOver", &Level2::GameOver)
      .method("ChangeTruck2Texture", &Level2::ChangeTruck2Texture);
}

}  // namespace dc
