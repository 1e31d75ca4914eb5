/*
 * Combines sweeping patches with loading two buckets and dumping them. update() takes objective
 * from 0 (loading) to 1 (dumping) at half the slider, and dumpStage() ends the level when the
 * slider is full, the bucket is dumped and the patches are clean. praise() runs after the stage
 * code and reads the same slider and GameConstants::isBucketDroped, so it sees what dumpStage()
 * has done to that flag in this frame. The ending goes through ObjectiveCompleted() to the
 * LevelCompleted() coroutine.
 */
#include "career/levels/level6.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level6::start() {
  if (CareerModeManager* m = manager.get()) m->ShowCleanDirtyRoadsDialogue();
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck2Controls();
  placeVehicle(truck2Objects, truck2Pos);
  GameConstants::vehicle = 1;
  GameConstants::selectedLevel = 5;
  GameConstants::divider = kBuckets;
  setActive(mainCam, false);
  setActive(Garage, true);
  // Activates the truck's elements, so the dump sign and the bucket have to be hidden after it.
  Objective1();
  setActive(truck2Objects, kDumpSign, false);
  // The bucket stays hidden until enough patches are swept.
  setBinActive(truck2Objects, false);
}

void Level6::Objective1() {
  activate(truck2Objects);
  placeBin(truck2Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level6::Objective2() {
  placeBin(truck2Objects, spawnpoints, 1);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickBucketDialogue();
    m->isDumpGarbageDialogue = true;
  }
}

void Level6::ObjectiveCompleted() {
  resetBin(truck2Objects);
  if (objective == kBuckets) startCoroutine(LevelCompleted());
}

void Level6::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  // A copy, so that the step from 0 to 1 in the first block does not also run dumpStage() in this
  // frame; it starts in the next one. After a crash the copy is -1 and neither block runs.
  const int stage = objective;
  if (stage == 0) {
    logRunning(1);
    if (sliderAt(slider, 0.5f)) {
      // objective is still 0, so this resets the bucket and starts no coroutine.
      ObjectiveCompleted();
      Objective2();
      objective = 1;
    }
  }
  if (stage == 1) dumpStage();
  praise();
}

// Both buckets loaded: the dump sign and the dump dialogue once; the dump at
// the yard with every patch clean ends the level.
void Level6::dumpStage() {
  isCleaned = allClean(patches);
  if (sliderAt(slider, 1.0f)) {
    setBinActive(truck2Objects, false);
    setActive(truck2Objects, kDumpSign, true);
    dumpGarbageDialogueOnce(manager.get());
  }
  // The flag is tested here without being cleared. If the load is dumped while patches are still
  // dirty, it stays set and the level ends later, in the frame in which the patches are found
  // clean.
  if (sliderAt(slider, 1.0f) && GameConstants::isBucketDroped && isCleaned) {
    GameConstants::isBucketDroped = false;
    // ObjectiveCompleted() compares objective with kBuckets, so this has to come first.
    objective = kBuckets;
    ObjectiveCompleted();
  }
}

void Level6::praise() {
  if (once) return;
  const int swept = DustyPlaneCollision::counter;
  // When dumpStage() ends the level it clears isBucketDroped first, so this praise belongs to a
  // dump made while patches are still left to sweep.
  if (sliderAt(slider, 1.0f) && GameConstants::isBucketDroped && swept <= kPatchesLeftAtEnd) {
    once = true;
    logYes();
    showCongrats(congratsDialog, congratsText, manager.get(), kDumpedText, false);
  } else if (swept == kPatchesToShowBucket && sliderValue(slider) < 0.5f) {
    once = true;
    logYes();
    // The slider limit of 0.5 in the condition is also where the first bucket's stage ends, so the
    // bucket comes out while that stage is still running.
    setBinActive(truck2Objects, true);
    showCongrats(congratsDialog, congratsText, manager.get(), kHalfText, true);
  }
}

void Level6::PressOk() {
  closeCongrats(congratsDialog);
  // Needed after the praise at the fifth patch, which holds play until the dialog is closed.
  setPlaying(true);
}

Coroutine Level6::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  putAway(truck2Objects);
  GameConstants::isLevelCompleted = true;
  saveProgress(6);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level6::GameOver() { gameOver(manager.get(), {&truck2Objects}); }

void Level6::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }

DC_REGISTER(Level6, c) {
  c.validate([](const Level6& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level6::kBuckets, "spawnpoints")
         .elements(l.truck2Objects, 4, "truck2Objects")
         .elementChildren(l.truck2Objects, kBin, 2, "truck2Objects")
         .elements(l.patches, Level6::kPatchesToShowBucket, "patches")
         .result();
   })
      .field("congratsDialog", &Level6::congratsDialog)
      .field("congratsText", &Level6::congratsText)
      .field("once", &Level6::once)
      .field("changeControls", &Level6::changeControls)
      .field("truck2Objects", &Level6::truck2Objects)
      .field("spawnpoints", &Level6::spawnpoints)
      .field("slider", &Level6::slider)
      .field("Garage", &Level6::Garage)
      .field("patches", &Level6::patches)
      .field("isCleaned", &Level6::isCleaned)
      .field("objective", &Level6::objective)
      .field("mainCam", &Level6::mainCam)
      .field("manager", &Level6::manager)
      .field("truck2Pos", &Level6::truck2Pos)
      .field("truck2FTextures", &Level6::truck2FTextures)
      .field("truck2BTextures", &Level6::truck2BTextures)
      .method("Objective1", &Level6::Objective1)
      .method("Objective2", &Level6::Objective2)
      .method("ObjectiveCompleted", &Level6::ObjectiveCompleted)
      .method("LevelCompleted", &Level6::LevelCompleted)
      .method("GameOver", &Level6::GameOver)
      .method("PressOk", &Level6::PressOk)
      .method("ChangeTruck2Texture", &Level6::ChangeTruck2Texture);
}

}  // namespace dc
