/*
 * Runs a four-bin pickup level as a small state machine driven by update(). start() sets up the
 * truck, the controls and the shared game constants, then Objective1() puts the first bin out.
 * From then on objective holds the number of bins finished, and each quarter of the slider moves
 * it on by one. When it reaches kBins, ObjectiveCompleted() starts the LevelCompleted() coroutine;
 * a crash sets it to -1, which no stage matches, and goes to GameOver().
 */
#include "career/levels/level3.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level3::start() {
  ChangeTruck1Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeTruck1Controls();
  placeVehicle(truck1Objects, truck1Pos);
  GameConstants::vehicle = 0;
  // Counts from zero, so level 3 is 2 here, while saveProgress() in LevelCompleted() gets 3.
  GameConstants::selectedLevel = 2;
  GameConstants::divider = kBins;
  setActive(mainCam, false);
  Objective1();
}

void Level3::Objective1() {
  activate(truck1Objects);
  placeBin(truck1Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) m->ShowPickBucketDialogue();
}

void Level3::Objective2() { placeBin(truck1Objects, spawnpoints, 1); }
void Level3::Objective3() { placeBin(truck1Objects, spawnpoints, 2); }
void Level3::Objective4() { placeBin(truck1Objects, spawnpoints, 3); }

// Called after each bin. objective still holds the old stage when nextBinAt() calls this, so the
// coroutine starts only from the last stage, which sets kBins first.
void Level3::ObjectiveCompleted() {
  resetBin(truck1Objects);
  if (objective == kBins) startCoroutine(LevelCompleted());
}

// Returns at once until the slider is at value. Example: in stage 0 with 0.25, Objective2() places
// the bin at spawn point 1, objective becomes 1 and logCompleted(1) follows.
void Level3::nextBinAt(float value, void (Level3::*next)(), int stage) {
  if (!sliderAt(slider, value)) return;
  ObjectiveCompleted();
  (this->*next)();
  objective = stage;
  logCompleted(stage);
}

void Level3::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  if (objective >= 0 && objective < kBins) logRunning(objective + 1);
  switch (objective) {
    case 0:
      nextBinAt(0.25f, &Level3::Objective2, 1);
      break;
    case 1:
      // Half way: a word of praise, play goes on.
      if (sliderAt(slider, 0.5f)) showCongrats(congratsDialog, congratsText, manager.get(), kHalfText, false);
      // Moves objective on to 2 in the same frame, so the praise above is not shown again in the
      // next one.
      nextBinAt(0.5f, &Level3::Objective3, 2);
      break;
    case 2:
      nextBinAt(0.75f, &Level3::Objective4, 3);
      break;
    case 3:
      if (sliderAt(slider, 1.0f)) {
        // Has to come before ObjectiveCompleted(), which compares objective with kBins.
        objective = kBins;
        logCompleted(kBins);
        ObjectiveCompleted();
      }
      break;
    default:
      break;
  }
}

void Level3::PressOk() { closeCongrats(congratsDialog); }

Coroutine Level3::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  putAway(truck1Objects);
  GameConstants::isLevelCompleted = true;
  saveProgress(3);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level3::GameOver() { gameOver(manager.get(), {&truck1Objects}); }

void Level3::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }

// Objective1() to Objective4() use spawn points 0 to 3, hence the kBins children. changeControls
// is not checked here, and start() skips it when unset.
DC_REGISTER(Level3, c) {
  c.validate([](const Level3& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, Level3::kBins, "spawnpoints")
         .elements(l.truck1Objects, 3, "truck1Objects")
         .elementChildren(l.truck1Objects, kBin, 2, "truck1Objects")
         .result();
   })
      .field("congratsDialog", &Level3::congratsDialog)
      .field("congratsText", &Level3::congratsText)
      .field("changeControls", &Level3::changeControls)
      .field("truck1Objects", &Level3::truck1Objects)
      .field("spawnpoints", &Level3::spawnpoints)
      .field("slider", &Level3::slider)
      .field("objective", &Level3::objective)
      .field("mainCam", &Level3::mainCam)
      .field("manager", &Level3::manager)
      .field("truck1Pos", &Level3::truck1Pos)
      .field("truck1Textures", &Level3::truck1Textures)
      .method("Objective1", &Level3::Objective1)
      .method("Objective2", &Level3::Objective2)
      .method("Objective3", &Level3::Objective3)
      .method("Objective4", &Level3::Objective4)
      .method("ObjectiveCompleted", &Level3::ObjectiveCompleted)
      .method("LevelCompleted", &Level3::LevelCompleted)
      .method("GameOver", &Level3::GameOver)
      .method("PressOk", &Level3::PressOk)
      .method("ChangeTruck1Texture", &Level3::ChangeTruck1Texture);
}

}  // namespace dc
