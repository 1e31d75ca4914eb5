/*
 * Runs a level with two goals side by side: four buckets to load and a set of patches to sweep.
 * update() works through the bucket stages by quarters of the slider, then calls praise(), which
 * watches the patch counter and brings the bucket out. The last stage needs both a full slider and
 * clean patches before ObjectiveCompleted() starts the LevelCompleted() coroutine. A crash sets
 * objective to -1, so no stage runs after it.
 */
#include "career/levels/level4.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level4::start() {
  if (CareerModeManager* m = manager.get()) m->ShowCleanDirtyRoadsDialogue();
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck2Controls();
  placeVehicle(truck2Objects, truck2Pos);
  GameConstants::vehicle = 1;
  GameConstants::selectedLevel = 3;
  GameConstants::divider = kBuckets;
  setActive(mainCam, false);
  // Has to run before the bucket is hidden, because it activates the truck's elements and places
  // the bucket.
  Objective1();
  // The bucket stays hidden until enough patches are swept.
  setBinActive(truck2Objects, false);
}

void Level4::Objective1() {
  activate(truck2Objects);
  placeBin(truck2Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level4::Objective2() { placeBin(truck2Objects, spawnpoints, 1); }
void Level4::Objective3() { placeBin(truck2Objects, spawnpoints, 2); }
void Level4::Objective4() { placeBin(truck2Objects, spawnpoints, 3); }

// Resets the bucket after each load. Only the last stage sets objective to kBuckets beforehand;
// calls from nextBucketAt() still see 0, 1 or 2 and start no coroutine.
void Level4::ObjectiveCompleted() {
  resetBin(truck2Objects);
  if (objective == kBuckets) startCoroutine(LevelCompleted());
}

// Does nothing until the slider is at value. In stage 1 with 0.5, Objective3() places the bucket
// at spawn point 2, objective becomes 2 and logCompleted(2) follows.
void Level4::nextBucketAt(float value, void (Level4::*next)(), int stage) {
  if (!sliderAt(slider, value)) return;
  ObjectiveCompleted();
  (this->*next)();
  objective = stage;
  logCompleted(stage);
}

void Level4::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  // Stages count from zero and the log from one, so stage 3 is logged as 4. The values -1 and
  // kBuckets are left out.
  if (objective >= 0 && objective < kBuckets) logRunning(objective + 1);
  switch (objective) {
    case 0:
      nextBucketAt(0.25f, &Level4::Objective2, 1);
      break;
    case 1:
      nextBucketAt(0.5f, &Level4::Objective3, 2);
      break;
    case 2:
      nextBucketAt(0.75f, &Level4::Objective4, 3);
      break;
    case 3:
      // Worked out anew in each frame of this stage, so a full slider can wait here until the last
      // patches are swept.
      isCleaned = allClean(patches);
      if (sliderAt(slider, 1.0f) && isCleaned) {
        objective = kBuckets;
        logCompleted(kBuckets);
        ObjectiveCompleted();
      }
      break;
    default:
      break;
  }
  praise();
}

// Once a level: near the end of the sweeping with every bucket loaded, or at
// the fifth swept patch, when the bucket comes out and play holds for the
// dialog.
void Level4::praise() {
  // Both branches below set once, so a run gets one of the two praises and not both.
  if (once) return;
  const int swept = DustyPlaneCollision::counter;
  if (sliderAt(slider, 1.0f) && swept <= kPatchesLeftAtEnd) {
    once = true;
    logYes();
    showCongrats(congratsDialog, congratsText, manager.get(), kHalfText, false);
  } else if (swept == kPatchesToShowBucket && sliderValue(slider) < 0.5f) {
    once = true;
    logYes();
    setBinActive(truck2Objects, true);
    showCongrats(congratsDialog, congratsText, manager.get(), kHalfText, true);
  }
}

void Level4::PressOk() {
  closeCongrats(congratsDialog);
  // The praise at the fifth patch holds play (its last argument is true), so play is released
  // here. The praise at the end does not hold it.
  setPlaying(true);
}

Coroutine Level4::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  putAway(truck2Objects);
  GameConstants::isLevelCompleted = true;
  saveProgress(4);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level4::GameOver() { gameOver(manager.get(), {&truck2Objects}); }

void Level4::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }

// The list of patches is checked against kPatchesToShowBucket because praise() brings the bucket
// out when the counter is five. spawnpoints needs one child for each bucket stage.
DC_REGISTER(Level4, c) {
  c.validate([](const Level4& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level4::kBuckets, "spawnpoints")
         .elements(l.truck2Objects, 3, "truck2Objects")
         .elementChildren(l.truck2Objects, kBin, 2, "truck2Objects")
         .elements(l.patches, Level4::kPatchesToShowBucket, "patches")
         .result();
   })
      .field("congratsDialog", &Level4::congratsDialog)
      .field("congratsText", &Level4::congratsText)
      .field("once", &Level4::once)
      .field("changeControls", &Level4::changeControls)
      .field("truck2Objects", &Level4::truck2Objects)
      .field("spawnpoints", &Level4::spawnpoints)
      .field("slider", &Level4::slider)
      .field("patches", &Level4::patches)
      .field("isCleaned", &Level4::isCleaned)
      .field("objective", &Level4::objective)
      .field("mainCam", &Level4::mainCam)
      .field("manager", &Level4::manager)
      .field("truck2Pos", &Level4::truck2Pos)
      .field("truck2FTextures", &Level4::truck2FTextures)
      .field("truck2BTextures", &Level4::truck2BTextures)
      .method("Objective1", &Level4::Objective1)
      .method("Objective2", &Level4::Objective2)
      .method("Objective3", &Level4::Objective3)
      .method("Objective4", &Level4::Objective4)
      .method("ObjectiveCompleted", &Level4::ObjectiveCompleted)
      .method("LevelCompleted", &Level4::LevelCompleted)
      .method("GameOver", &Level4::GameOver)
      .method("PressOk", &Level4::PressOk)
      .method("ChangeTruck2Texture", &Level4::ChangeTruck2Texture);
}

}  // namespace dc
