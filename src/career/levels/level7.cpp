/*
 * Has a helicopter carry two containers one after the other, with no slider involved: a delivery
 * ends when GameConstants::isContainerDroped is set. update() runs firstDelivery() while objective
 * is 0 and secondDelivery() while it is 1. Between the two, Objective1Completed() sets out the
 * second container and holds play until PressOk(). The second drop sets objective to 2, which runs
 * no stage, and leads through Objective2Completed() to the LevelCompleted() coroutine.
 */
#include "career/levels/level7.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level7::start() {
  if (ChangeControls* cc = changeControls.get()) cc->changeHeliControls();
  GameConstants::selectedLevel = 6;
  setActive(mainCam, false);
  Objective1();
}

// Every element but the last two (the second delivery's signs) comes out.
void Level7::Objective1() {
  GameConstants::vehicle = 2;
  setActive(trashBar, false);
  // The last index is included: six elements give 0 to 3 and leave out 4 and 5. The size test
  // keeps the unsigned subtraction from wrapping round on a short list.
  if (heliObjects.size() > 2) activateRange(heliObjects, 0, heliObjects.size() - 3);
  setActive(heliObjects, kBin, false);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickContainerDialogue();
    m->isDumpContainerDialogue = true;
  }
}

void Level7::update() {
  if (consumeCrash()) {
    objective = -1;
    GameOver();
  }
  if (objective == 0) firstDelivery();
  // Also in the frame in which the first delivery ended.
  if (objective == 1) secondDelivery();
}

void Level7::firstDelivery() {
  logRunning(3);
  CareerModeManager* m = manager.get();
  // The kBin element is shown from the pickup on and hidden again after the drop.
  if (containerPickedDialogue(m)) setActive(heliObjects, kBin, true);
  if (!GameConstants::isContainerDroped) return;
  Objective1Completed();
  objective = 1;
  // secondDelivery() runs later in this same frame, so a flag left set would count the first drop
  // as the second one too.
  GameConstants::isContainerDroped = false;
  if (m) m->ShowPickContainerDialogue();
  setActive(heliObjects, kBin, false);
  if (m) m->isDumpContainerDialogue = true;
  logCompleted(3);
}

void Level7::secondDelivery() {
  logRunning(3);
  CareerModeManager* m = manager.get();
  if (containerPickedDialogue(m)) {
    setActive(heliObjects, kBin, true);
    GameConstants::isContainerPicked = false;
    setActive(heliObjects, kSecondPickSign, true);
  }
  if (!consume(GameConstants::isContainerDroped)) return;
  setActive(heliObjects, kSecondDropSign, true);
  objective = 2;
  Objective2Completed();
  logCompleted(3);
}

// Play holds on the dialog; the second container waits at its spot.
void Level7::Objective1Completed() {
  showCongrats(congratsDialog, congratsText, manager.get(), kDroppedText, false);
  // Without a spawn point the container is still activated, just where it stands.
  if (GameObject* container = at(heliObjects, kSecondContainer)) {
    if (GameObject* spot = spawnpoint.get()) container->setPosition(spot->position());
    container->setActive(true);
  }
  // showCongrats() was told not to hold play, so it is held here, once the second container is in
  // place.
  setPlaying(false);
}

void Level7::Objective2Completed() {
  // The helicopter goes away before the wait, so LevelCompleted() has no vehicle to put away.
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

void Level7::PressOk() {
  closeCongrats(congratsDialog);
  setPlaying(true);
}

Coroutine Level7::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  GameConstants::isLevelCompleted = true;
  saveProgress(7);
  setActive(mainCam, true);
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

void Level7::GameOver() { gameOver(manager.get(), {&heliObjects}); }

// kHeliElements is 6, one more than kSecondDropSign (5), so the indices named in the header all
// exist.
DC_REGISTER(Level7, c) {
  c.validate([](const Level7& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .set(l.spawnpoint, "spawnpoint")
         .elements(l.heliObjects, Level7::kHeliElements, "heliObjects")
         .result();
   })
      .field("congratsDialog", &Level7::congratsDialog)
      .field("congratsText", &Level7::congratsText)
      .field("changeControls", &Level7::changeControls)
      .field("heliObjects", &Level7::heliObjects)
      .field("spawnpoint", &Level7::spawnpoint)
      .field("trashBar", &Level7::trashBar)
      .field("objective", &Level7::objective)
      .field("mainCam", &Level7::mainCam)
      .field("manager", &Level7::manager)
      .field("heliPos", &Level7::heliPos)
      .method("Objective1", &Level7::Objective1)
      .method("Objective1Completed", &Level7::Objective1Completed)
      .method("Objective2Completed", &Level7::Objective2Completed)
      .method("LevelCompleted", &Level7::LevelCompleted)
      .method("GameOver", &Level7::GameOver)
      .method("PressOk", &Level7::PressOk);
}

}  // namespace dc
