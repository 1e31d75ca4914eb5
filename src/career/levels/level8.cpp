/*
 * Plays a level with two vehicles: the truck loads two bins and dumps them, then the helicopter
 * delivers a container. objective is 0, 1 and 2 for loading, dumping and flying, 3 when done and
 * -1 after a crash, and update() picks the stage method by it. The change of vehicle happens in
 * the Objective2Completed() coroutine, which waits, puts the truck away and calls Objective3().
 * Both drops arrive as shared flags in GameConstants, each consumed by the stage that waits for
 * it.
 */
#include "career/levels/level8.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level8::start() {
  ChangeTruck1Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck1Controls();
  placeVehicle(truck1Objects, truck1Pos);
  GameConstants::selectedLevel = 7;
  GameConstants::divider = kBins;
  setActive(mainCam, false);
  Objective1();
  // Follows Objective1(), which activates the truck's elements. Objective2() shows this sign again
  // when both bins are loaded.
  setActive(truck1Objects, kDumpSign, false);
}

void Level8::Objective1() {
  GameConstants::vehicle = 0;
  activate(truck1Objects);
  placeBin(truck1Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level8::Objective2() {
  setActive(truck1Objects, kDumpSign, true);
  setActive(truck1Objects, kDumpSign2, true);
}

void Level8::update() {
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
}

void Level8::loadStage() {
  logRunning(1);
  // objective stays 0 for both bins, so respawned is what keeps the second bin from being placed
  // again in each frame with the slider at 0.5.
  if (sliderAt(slider, 0.5f) && !respawned) {
    placeBin(truck1Objects, spawnpoints, 1);
    resetBin(truck1Objects);
    respawned = true;
    if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
  }
  if (!sliderAt(slider, 1.0f)) return;
  setBinActive(truck1Objects, false);
  // Only a dump made from here on counts.
  GameConstants::isDrumDroped = false;
  if (CareerModeManager* m = manager.get()) m->ShowDumpGarbageDialogue();
  Objective2();
  objective = 1;
  logCompleted(1);
}

void Level8::dumpStage() {
  logRunning(2);
  if (!consume(GameConstants::isDrumDroped)) return;
  // The coroutine begins with its wait, so the truck is still there while the main camera comes on
  // below.
  startCoroutine(Objective2Completed());
  // heliStage() runs from the next frame on, even while the coroutine is still waiting to bring
  // the helicopter out.
  objective = 2;
  logCompleted(2);
  setActive(mainCam, true);
  fadein();
}

void Level8::heliStage() {
  logRunning(3);
  // The result is not used, as this level switches on no extra element at the pickup, unlike level
  // 7.
  containerPickedDialogue(manager.get());
  if (!consume(GameConstants::isContainerDroped)) return;
  objective = 3;
  Objective3Completed();
  logCompleted(3);
}

Coroutine Level8::Objective2Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck1Objects);
  showCongrats(congratsDialog, congratsText, manager.get(), kTruckDoneText, false);
  Objective3();
}

void Level8::Objective3() {
  // Ends the change of vehicle that dumpStage() began by switching this camera on; fadeout() below
  // is likewise the counterpart of its fadein().
  setActive(mainCam, false);
  GameConstants::vehicle = 2;
  activate(heliObjects);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickContainerDialogue();
    m->isDumpContainerDialogue = true;
  }
  fadeout();
}

void Level8::Objective3Completed() {
  // Done before LevelCompleted() starts, which therefore puts no vehicle away itself.
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

// Play was not held for the dialog.
void Level8::PressOk() { closeCongrats(congratsDialog); }

Coroutine Level8::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  GameConstants::isLevelCompleted = true;
  saveProgress(8);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

// A crash is looked for in every stage, so the elements of both vehicles are handed over.
void Level8::GameOver() { gameOver(manager.get(), {&truck1Objects, &heliObjects}); }

void Level8::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }
// The levels:: prefix is needed here and in fadeout(): without it the name would find this member
// first and the call would recurse without end.
void Level8::fadein() { levels::fadein(); }
void Level8::fadeout() { levels::fadeout(); }

// Two bins need two spawn points, and the five truck elements cover the two dump signs that
// Objective2() shows.
DC_REGISTER(Level8, c) {
  c.validate([](const Level8& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level8::kBins, "spawnpoints")
         .elements(l.truck1Objects, 5, "truck1Objects")
         .elementChildren(l.truck1Objects, kBin, 2, "truck1Objects")
         .elements(l.heliObjects, 2, "heliObjects")
         .result();
   })
      .field("congratsDialog", &Level8::congratsDialog)
      .field("congratsText", &Level8::congratsText)
      .field("changeControls", &Level8::changeControls)
      .field("truck1Objects", &Level8::truck1Objects)
      .field("heliObjects", &Level8::heliObjects)
      .field("spawnpoints", &Level8::spawnpoints)
      .field("slider", &Level8::slider)
      .field("respawned", &Level8::respawned)
      .field("objective", &Level8::objective)
      .field("mainCam", &Level8::mainCam)
      .field("manager", &Level8::manager)
      .field("truck1Pos", &Level8::truck1Pos)
      .field("truck1Textures", &Level8::truck1Textures)
      .method("Objective1", &Level8::Objective1)
      .method("Objective2", &Level8::Objective2)
      .method("Objective2Completed", &Level8::Objective2Completed)
      .method("Objective3", &Level8::Objective3)
      .method("Objective3Completed", &Level8::Objective3Completed)
      .method("LevelCompleted", &Level8::LevelCompleted)
      .method("GameOver", &Level8::GameOver)
      .method("PressOk", &Level8::PressOk)
      .method("ChangeTruck1Texture", &Level8::ChangeTruck1Texture)
      .method("fadein", &Level8::fadein)
      .method("fadeout", &Level8::fadeout);
}

}  // namespace dc
