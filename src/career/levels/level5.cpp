/*
 * Runs a level in two stages, loading two bins and then dumping them. update() calls loadStage()
 * while objective is 0 and dumpStage() while it is 1; kBins (2) means done and -1 crashed, and
 * neither runs a stage. The end hangs on the shared flag GameConstants::isDrumDroped.
 * ObjectiveCompleted() then starts LevelCompleted(), which waits, puts the truck away, saves the
 * progress and tells the manager.
 */
#include "career/levels/level5.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level5::start() {
  ChangeTruck1Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck1Controls();
  placeVehicle(truck1Objects, truck1Pos);
  GameConstants::vehicle = 0;
  GameConstants::selectedLevel = 4;
  GameConstants::divider = kBins;
  setActive(mainCam, false);
  setActive(Garage, true);
  Objective1();
  // Comes after Objective1(), which activates the truck's elements, so that the dump sign stays
  // hidden until dumpStage() shows it.
  setActive(truck1Objects, kDumpSign, false);
}

void Level5::Objective1() {
  activate(truck1Objects);
  placeBin(truck1Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level5::Objective2() {
  placeBin(truck1Objects, spawnpoints, 1);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickBucketDialogue();
    // Arms the dump dialogue and the praise, which dumpStage() shows when the slider is full.
    m->isDumpGarbageDialogue = true;
  }
}

void Level5::ObjectiveCompleted() {
  resetBin(truck1Objects);
  if (objective == kBins) startCoroutine(LevelCompleted());
}

void Level5::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  // The else keeps it to one stage a frame: when loadStage() sets objective to 1, dumpStage()
  // first runs in the next frame.
  if (objective == 0)
    loadStage();
  else if (objective == 1)
    dumpStage();
}

void Level5::loadStage() {
  logRunning(1);
  if (!sliderAt(slider, 0.5f)) return;
  // objective is still 0 here, so this resets the bin without starting the ending.
  ObjectiveCompleted();
  Objective2();
  objective = 1;
}

// With both bins loaded: the dump sign, the dump dialogue and the praise
// once; the dump at the yard then ends the level.
void Level5::dumpStage() {
  if (!sliderAt(slider, 1.0f)) return;
  setBinActive(truck1Objects, false);
  setActive(truck1Objects, kDumpSign, true);
  CareerModeManager* m = manager.get();
  // This code is reached in every frame until the load is dumped, so the flag is consumed to show
  // the dialogue and the praise a single time.
  if (m && consume(m->isDumpGarbageDialogue)) {
    m->ShowDumpGarbageDialogue();
    showCongrats(congratsDialog, congratsText, m, kLoadedText, false);
  }
  if (consume(GameConstants::isDrumDroped)) {
    // Set first, as ObjectiveCompleted() starts the ending only at kBins.
    objective = kBins;
    ObjectiveCompleted();
  }
}

void Level5::PressOk() { closeCongrats(congratsDialog); }

Coroutine Level5::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  putAway(truck1Objects);
  GameConstants::isLevelCompleted = true;
  saveProgress(5);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level5::GameOver() { gameOver(manager.get(), {&truck1Objects}); }

void Level5::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }

// Level 3 asks for three truck elements and this level for four, as it also uses kDumpSign.
DC_REGISTER(Level5, c) {
  c.validate([](const Level5& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level5::kBins, "spawnpoints")
         .elements(l.truck1Objects, 4, "truck1Objects")
         .elementChildren(l.truck1Objects, kBin, 2, "truck1Objects")
         .result();
   })
      .field("congratsDialog", &Level5::congratsDialog)
      .field("congratsText", &Level5::congratsText)
      .field("changeControls", &Level5::changeControls)
      .field("truck1Objects", &Level5::truck1Objects)
      .field("spawnpoints", &Level5::spawnpoints)
      .field("slider", &Level5::slider)
      .field("Garage", &Level5::Garage)
      .field("objective", &Level5::objective)
      .field("mainCam", &Level5::mainCam)
      .field("manager", &Level5::manager)
      .field("truck1Pos", &Level5::truck1Pos)
      .field("truck1Textures", &Level5::truck1Textures)
      .method("Objective1", &Level5::Objective1)
      .method("Objective2", &Level5::Objective2)
      .method("ObjectiveCompleted", &Level5::ObjectiveCompleted)
      .method("LevelCompleted", &Level5::LevelCompleted)
      .method("GameOver", &Level5::GameOver)
      .method("PressOk", &Level5::PressOk)
      .method("ChangeTruck1Texture", &Level5::ChangeTruck1Texture);
}

}  // namespace dc
