/*
 * Runs two container deliveries with the helicopter, each going from a pick-up flag to a drop flag
 * in GameConstants. The end of the first one asks for a container again, places the second one and
 * holds play. The end of the second puts the helicopter away and starts the level's completion.
 */
#include "career/levels/level7.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "controls/change_controls.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level7::start() {
  if (ChangeControls* cc = changeControls.get()) cc->changeHeliControls();
  begin(-1, 6, -1);
  Objective1();
}

// Every element but the last two (the second delivery's signs) comes out.
void Level7::Objective1() {
  GameConstants::vehicle = kHeli;
  setActive(trashBar, false);
  // With the 6 elements the check asks for, this turns on 0 to 3 and leaves the signs 4 and 5 off.
  // The size test keeps the unsigned subtraction from wrapping on a short list.
  if (heliObjects.size() > 2) activateRange(heliObjects, 0, heliObjects.size() - 3);
  // Has to follow the range above, which has just switched this element on.
  setActive(heliObjects, kBin, false);
  askForContainer();
}

// The second delivery is also looked at in the frame in which the first ended.
void Level7::update() {
  static constexpr Stage<Level7> kStages[] = {{&Level7::firstDelivery, true}, {&Level7::secondDelivery}};
  runStages(kStages);
}

void Level7::firstDelivery() {
  logRunning(3);
  if (containerPickedDialogue(manager.get())) setActive(heliObjects, kBin, true);
  if (!GameConstants::isContainerDroped) return;
  Objective1Completed();
  objective = 1;
  // Must be cleared before this method returns: secondDelivery can run in the same frame and would
  // take the same drop as its own.
  GameConstants::isContainerDroped = false;
  askForContainer();
  setActive(heliObjects, kBin, false);
  logCompleted(3);
}

void Level7::secondDelivery() {
  logRunning(3);
  if (containerPickedDialogue(manager.get())) {
    setActive(heliObjects, kBin, true);
    // containerPickedDialogue clears only its dialogue flag, so the pick-up flag is reset here.
    GameConstants::isContainerPicked = false;
    setActive(heliObjects, kSecondPickSign, true);
  }
  if (!consumeContainerDrop()) return;
  setActive(heliObjects, kSecondDropSign, true);
  objective = 2;
  Objective2Completed();
  logCompleted(3);
}

// Play holds on the dialog; the second container waits at its spot.
void Level7::Objective1Completed() {
  praise(kDroppedText, false);
  if (GameObject* container = at(heliObjects, kSecondContainer)) {
    // Without a spot the container still comes out, at the place it already has.
    if (GameObject* spot = spawnpoint.get()) container->setPosition(spot->position());
    container->setActive(true);
  }
  setPlaying(false);
}

void Level7::Objective2Completed() {
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
}

DC_REGISTER(Level7, c) {
  c.validate([](const Level7& l) {
    return Checks()
        .set(l.manager, "manager")
        .set(l.congratsDialog, "congratsDialog")
        .set(l.congratsText, "congratsText")
        .set(l.spawnpoint, "spawnpoint")
        .elements(l.heliObjects, Level7::kHeliElements, "heliObjects")
        .result();
  });
  levelFields(
      c,
      "congratsDialog congratsText changeControls heliObjects spawnpoint trashBar objective mainCam manager heliPos");
  levelMethods(c, "Objective1 Objective1Completed Objective2Completed LevelCompleted GameOver PressOk");
}

}  // namespace dc
