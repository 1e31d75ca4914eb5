#include "career/levels/level9.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level9::start() {
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck2Controls();
  placeVehicle(truck2Objects, truck2Pos);
  GameConstants::selectedLevel = 8;
  GameConstants::divider = kBuckets;
  setActive(mainCam, false);
  if (CareerModeManager* m = manager.get()) m->ShowCleanDirtyRoadsDialogue();
  Objective1();
  setActive(truck2Objects, kDumpSign, false);
}

void Level9::Objective1() {
  GameConstants::vehicle = 1;
  activate(truck2Objects);
  placeBin(truck2Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level9::Objective2() {
  setActive(truck2Objects, kDumpSign, true);
  setActive(truck2Objects, kDumpSign2, true);
}

void Level9::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  if (objective == 0) loadStage();
  // The dump stage is also looked at in the frame the load stage ends.
  if (objective == 1)
    dumpStage();
  else if (objective == 2)
    heliStage();
  // The fifth swept patch holds play for a word of praise, whatever the stage.
  if (DustyPlaneCollision::counter == kPatchesForPraise && !once) {
    once = true;
    logYes();
    showCongrats(congratsDialog, congratsText, manager.get(), kPatchesText, true);
  }
}

void Level9::loadStage() {
  logRunning(1);
  if (sliderAt(slider, 0.5f) && !respawned) {
    placeBin(truck2Objects, spawnpoints, 1);
    resetBin(truck2Objects);
    respawned = true;
    if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
  }
  if (!sliderAt(slider, 1.0f)) return;
  setBinActive(truck2Objects, false);
  // Only a dump made from here on counts.
  GameConstants::isBucketDroped = false;
  if (CareerModeManager* m = manager.get()) m->ShowDumpGarbageDialogue();
  setActive(heliObjects, kBin, true);
  Objective2();
  objective = 1;
  logCompleted(1);
}

void Level9::dumpStage() {
  isCleaned = allClean(patches);
  logRunning(2);
  if (!GameConstants::isBucketDroped || !isCleaned) return;
  GameConstants::isBucketDroped = false;
  startCoroutine(Objective2Completed());
  objective = 2;
  logCompleted(2);
  logYes();
  showCongrats(congratsDialog, congratsText, manager.get(), kTruckDoneText, true);
  setActive(mainCam, true);
  fadein();
}

void Level9::heliStage() {
  if (containerPickedDialogue(manager.get())) setActive(heliObjects, kBin, true);
  logRunning(3);
  if (!consume(GameConstants::isContainerDroped)) return;
  objective = 3;
  Objective3Completed();
  logCompleted(3);
}

// Game time: the wait runs once the player has closed the dialog.
Coroutine Level9::Objective2Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck2Objects);
  Objective3();
}

void Level9::Objective3() {
  setActive(mainCam, false);
  GameConstants::vehicle = 2;
  activate(heliObjects);
  setActive(heliObjects, kBin, false);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickContainerDialogue();
    m->isDumpContainerDialogue = true;
  }
  fadeout();
}

void Level9::Objective3Completed() {
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

void Level9::PressOk() {
  closeCongrats(congratsDialog);
  setPlaying(true);
}

Coroutine Level9::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  GameConstants::isLevelCompleted = true;
  saveProgress(9);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level9::GameOver() { gameOver(manager.get(), {&truck2Objects, &heliObjects}); }

void Level9::ChangeTruck2Texture() {
  Log::write("Texture2 called ......");
  if (!paintTruck2(truck2Objects, truck2FTextures, truck2BTextures)) return;
  Log::write(GameConstants::texture == 0 ? "Texture2 change called......000" : "Texture2 change called......111");
}

void Level9::fadein() { levels::fadein(); }
void Level9::fadeout() { levels::fadeout(); }

DC_REGISTER(Level9, c) {
  c.validate([](const Level9& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level9::kBuckets, "spawnpoints")
         .elements(l.truck2Objects, 5, "truck2Objects")
         .elementChildren(l.truck2Objects, kBin, 2, "truck2Objects")
         .elements(l.heliObjects, 3, "heliObjects")
         .elements(l.patches, 1, "patches")
         .result();
   })
      .field("congratsDialog", &Level9::congratsDialog)
      .field("congratsText", &Level9::congratsText)
      .field("once", &Level9::once)
      .field("onceDropped", &Level9::onceDropped)
      .field("changeControls", &Level9::changeControls)
      .field("truck2Objects", &Level9::truck2Objects)
      .field("heliObjects", &Level9::heliObjects)
      .field("spawnpoints", &Level9::spawnpoints)
      .field("slider", &Level9::slider)
      .field("respawned", &Level9::respawned)
      .field("isCleaned", &Level9::isCleaned)
      .field("patches", &Level9::patches)
      .field("objective", &Level9::objective)
      .field("mainCam", &Level9::mainCam)
      .field("manager", &Level9::manager)
      .field("truck2Pos", &Level9::truck2Pos)
      .field("truck2FTextures", &Level9::truck2FTextures)
      .field("truck2BTextures", &Level9::truck2BTextures)
      .method("Objective1", &Level9::Objective1)
      .method("Objective2", &Level9::Objective2)
      .method("Objective2Completed", &Level9::Objective2Completed)
      .method("Objective3", &Level9::Objective3)
      .method("Objective3Completed", &Level9::Objective3Completed)
      .method("LevelCompleted", &Level9::LevelCompleted)
      .method("GameOver", &Level9::GameOver)
      .method("PressOk", &Level9::PressOk)
      .method("ChangeTruck2Texture", &Level9::ChangeTruck2Texture)
      .method("fadein", &Level9::fadein)
      .method("fadeout", &Level9::fadeout);
}

}  // namespace dc
