#include "career/levels/level10.h"

#include <string>

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level10::start() {
  ChangeTruck1Texture();
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeAllControls();
  placeVehicle(truck1Objects, truck1Pos);
  placeVehicle(truck2Objects, truck2Pos);
  GameConstants::selectedLevel = 0;
  GameConstants::divider = kSteps;
  setActive(mainCam, false);
  Objective1();
}

void Level10::Objective1() {
  GameConstants::vehicle = 0;
  activate(truck1Objects);
  placeBin(truck1Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickBucketDialogue();
    m->isDumpGarbageDialogue = true;
  }
}

void Level10::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  const int stage = objective;
  if (stage == 0) truck1Stage();
  if (stage == 1) truck2Stage();
  if (stage == 2) heliStage();
}

// A truck's stage done: play holds on the dialog, the scene's camera comes
// in for the change of vehicle.
void Level10::stageDone(int stage, const char* text) {
  objective = stage;
  logCompleted(stage);
  logYes();
  showCongrats(congratsDialog, congratsText, manager.get(), text, true);
  setActive(mainCam, true);
  fadein();
}

void Level10::truck1Stage() {
  if (sliderAt(slider, 0.25f) && !isDrumRespawned) {
    placeBin(truck1Objects, spawnpoints, 1);
    resetBin(truck1Objects);
    isDrumRespawned = true;
    if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
  }
  if (sliderAt(slider, 0.5f)) {
    dumpGarbageDialogueOnce(manager.get());
    setBinActive(truck1Objects, false);
  }
  logRunning(1);
  if (sliderAt(slider, 0.5f) && consume(GameConstants::isDrumDroped)) {
    startCoroutine(Objective1Completed());
    stageDone(1, kTruck1DoneText);
  }
}

// The dump-garbage dialogue of this stage comes with the stage's end.
void Level10::truck2Stage() {
  if (sliderAt(slider, 0.75f) && !isBucketRespawned) {
    placeBin(truck2Objects, spawnpoints, 3);
    resetBin(truck2Objects);
    isBucketRespawned = true;
    if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
  }
  isCleaned = allClean(patches);
  logRunning(2);
  if (sliderAt(slider, 1.0f)) setBinActive(truck2Objects, false);
  if (!GameConstants::isBucketDroped || !isCleaned || !sliderAt(slider, 1.0f)) return;
  dumpGarbageDialogueOnce(manager.get());
  setBinActive(truck2Objects, false);
  GameConstants::isBucketDroped = false;
  startCoroutine(Objective2Completed());
  stageDone(2, kTruck2DoneText);
}

void Level10::heliStage() {
  logRunning(3);
  containerPickedDialogue(manager.get());
  if (!consume(GameConstants::isContainerDroped)) return;
  objective = 3;
  Objective3Completed();
  logCompleted(3);
}

Coroutine Level10::Objective1Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck1Objects);
  Objective2();
}

void Level10::Objective2() {
  setActive(mainCam, false);
  GameConstants::vehicle = 1;
  activate(truck2Objects);
  placeBin(truck2Objects, spawnpoints, 2);
  if (CareerModeManager* m = manager.get()) {
    m->ShowCleanDirtyRoadsDialogue();
    m->ShowPickBucketDialogue();
    m->isDumpGarbageDialogue = true;
  }
  fadeout();
}

Coroutine Level10::Objective2Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck2Objects);
  Objective3();
}

void Level10::Objective3() {
  setActive(mainCam, false);
  GameConstants::vehicle = 2;
  activate(heliObjects);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickContainerDialogue();
    m->isDumpContainerDialogue = true;
  }
  fadeout();
}

void Level10::Objective3Completed() {
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

void Level10::PressOk() {
  closeCongrats(congratsDialog);
  setPlaying(true);
}

// The last level saves no progress: every level is open by now.
Coroutine Level10::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  Log::write(std::to_string(GameConstants::loadedLevel));
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level10::GameOver() { gameOver(manager.get(), {&truck1Objects, &truck2Objects, &heliObjects}); }

void Level10::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }
void Level10::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }
void Level10::fadein() { levels::fadein(); }
void Level10::fadeout() { levels::fadeout(); }

DC_REGISTER(Level10, c) {
  c.validate([](const Level10& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level10::kSpawnPoints, "spawnpoints")
         .elements(l.truck1Objects, 3, "truck1Objects")
         .elementChildren(l.truck1Objects, kBin, 2, "truck1Objects")
         .elements(l.truck2Objects, 3, "truck2Objects")
         .elementChildren(l.truck2Objects, kBin, 2, "truck2Objects")
         .elements(l.heliObjects, 2, "heliObjects")
         .elements(l.patches, 1, "patches")
         .result();
   })
      .field("congratsDialog", &Level10::congratsDialog)
      .field("congratsText", &Level10::congratsText)
      .field("changeControls", &Level10::changeControls)
      .field("truck1Objects", &Level10::truck1Objects)
      .field("isDrumRespawned", &Level10::isDrumRespawned)
      .field("truck2Objects", &Level10::truck2Objects)
      .field("isBucketRespawned", &Level10::isBucketRespawned)
      .field("patches", &Level10::patches)
      .field("heliObjects", &Level10::heliObjects)
      .field("spawnpoints", &Level10::spawnpoints)
      .field("slider", &Level10::slider)
      .field("isCleaned", &Level10::isCleaned)
      .field("objective", &Level10::objective)
      .field("mainCam", &Level10::mainCam)
      .field("manager", &Level10::manager)
      .field("truck1Pos", &Level10::truck1Pos)
      .field("truck2Pos", &Level10::truck2Pos)
      .field("heliPos", &Level10::heliPos)
      .field("truck1Textures", &Level10::truck1Textures)
      .field("truck2FTextures", &Level10::truck2FTextures)
      .field("truck2BTextures", &Level10::truck2BTextures)
      .method("Objective1", &Level10::Objective1)
      .method("Objective1Completed", &Level10::Objective1Completed)
      .method("Objective2", &Level10::Objective2)
      .method("Objective2Completed", &Level10::Objective2Completed)
      .method("Objective3", &Level10::Objective3)
      .method("Objective3Completed", &Level10::Objective3Completed)
      .method("LevelCompleted", &Level10::LevelCompleted)
      .method("GameOver", &Level10::GameOver)
      .method("PressOk", &Level10::PressOk)
      .method("ChangeTruck1Texture", &Level10::ChangeTruck1Texture)
      .method("ChangeTruck2Texture", &Level10::ChangeTruck2Texture)
      .method("fadein", &Level10::fadein)
      .method("fadeout", &Level10::fadeout);
}

}  // namespace dc
