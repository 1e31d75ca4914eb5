/*
 * Drives up to three stages, one per vehicle, from a stage number that the frame update polls.
 * Each stage has a set-up method that activates its vehicle, a per-frame check that watches the
 * slider and the drop flags, and a completion step that puts the vehicle away. Completion either
 * ends the level or shows a dialog whose OK sets up the next stage, depending on the loaded level
 * number. The stage number moves on as soon as a stage is done, before the next vehicle is set up.
 */
#include "career/levels/level1.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

// Started at its second or third stage, the script begins there.
void Level1::awake() {
  const int level = GameConstants::loadedLevel;
  // Other values leave objective as the scene set it, 0 by default, which is the first truck's
  // stage.
  if (level == 1 || level == 2) objective = level;
}

void Level1::start() {
  ChangeTruck1Texture();
  ChangeTruck2Texture();
  if (ChangeControls* cc = changeControls.get()) cc->changeAllControls();
  placeVehicle(truck1Objects, truck1Pos);
  placeVehicle(truck2Objects, truck2Pos);
  // Negative numbers become 0 here, so the switch below and the later comparisons with 0 treat
  // them as the first stage.
  if (GameConstants::loadedLevel <= 0) GameConstants::loadedLevel = 0;
  GameConstants::divider = 2;
  setActive(mainCam, false);
  setActive(Garage, true);
  switch (GameConstants::loadedLevel) {
    case 0:
      Objective1();
      // Comes after Objective1, which activates this same list. The sign stays hidden until
      // truck1Stage sees the slider at one half.
      setActive(truck1Objects, kDumpSign, false);
      break;
    case 1:
      Objective2();
      // The first truck's half counts as done when its stage is skipped, so the second truck's
      // work can bring the slider to the 1.0 that truck2Stage waits for.
      if (Slider* s = slider.get()) s->setValue(0.5f);
      break;
    case 2:
      Objective3();
      break;
    default:
      break;
  }
}

void Level1::Objective1() {
  GameConstants::vehicle = 0;
  activate(truck1Objects);
  placeBin(truck1Objects, spawnpoints, 0);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickBucketDialogue();
    m->isDumpGarbageDialogue = true;
  }
}

void Level1::Objective2() {
  // The end of the previous stage switched this camera on for the change of vehicle.
  setActive(mainCam, false);
  GameConstants::vehicle = 1;
  activate(truck2Objects);
  fadeout();
  placeBin(truck2Objects, spawnpoints, 1);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickBucketDialogue();
    m->isDumpGarbageDialogue = true;
  }
  // Has to follow activate on the same list; truck2Stage shows the sign again when the slider is
  // full.
  setActive(truck2Objects, kDumpSign, false);
}

void Level1::Objective3() {
  setActive(mainCam, false);
  GameConstants::vehicle = 2;
  activate(heliObjects);
  if (CareerModeManager* m = manager.get()) {
    m->ShowPickContainerDialogue();
    m->isDumpContainerDialogue = true;
  }
  // Hidden until heliStage learns that the container has been picked up.
  setActive(heliObjects, kBin, false);
  fadeout();
  // heliStage never touches the arrows, so one left on by the second truck would stay visible.
  for (const Ref<GameObject>& a : Arrows) setActive(a, false);
}

// Arrows 0 and 1 belong to the first truck, 2 and 3 to the second: the lower of each pair while
// collecting, the higher once the slider reaches that truck's mark.
void Level1::showOnlyArrow(std::size_t i) {
  for (const Ref<GameObject>& a : Arrows) setActive(a, false);
  setActive(Arrows, i, true);
}

void Level1::update() {
  if (consumeCrash()) {
    // No stage matches -1, so nothing below runs after a crash, in this frame or later ones.
    objective = -1;
    GameOver();
  }
  // The else keeps truck2Stage from running in the frame that ends the first stage.
  if (objective == 0)
    truck1Stage();
  else if (objective == 1)
    truck2Stage();
  // The helicopter's stage is looked at in the frame the second truck's ends.
  if (objective == 2) heliStage();
}

void Level1::truck1Stage() {
  logRunning(1);
  showOnlyArrow(0);
  if (sliderAt(slider, 0.5f)) {
    // Overrides the arrow chosen two lines up; the last call in the frame decides what is seen.
    showOnlyArrow(1);
    setActive(truck1Objects, kDumpSign, true);
    dumpGarbageDialogueOnce(manager.get());
    setBinActive(truck1Objects, false);
  }
  if (consume(GameConstants::isDrumDroped)) {
    startCoroutine(Objective1Completed());
    // From the next frame update runs truck2Stage, although the second truck is activated only by
    // Objective2, once OK is pressed.
    objective = 1;
    logCompleted(1);
    setActive(mainCam, true);
    fadein();
  }
}

void Level1::truck2Stage() {
  logRunning(2);
  showOnlyArrow(2);
  if (sliderAt(slider, 1.0f)) {
    showOnlyArrow(3);
    setBinActive(truck2Objects, false);
    setActive(truck2Objects, kDumpSign, true);
    dumpGarbageDialogueOnce(manager.get());
  }
  // The flag is cleared only when the slider is full too, so a drop reported earlier stays pending
  // instead of being lost.
  if (GameConstants::isBucketDroped && sliderAt(slider, 1.0f)) {
    GameConstants::isBucketDroped = false;
    startCoroutine(Objective2Completed());
    objective = 2;
    logCompleted(2);
    setActive(mainCam, true);
    fadein();
  }
}

void Level1::heliStage() {
  logRunning(3);
  if (containerPickedDialogue(manager.get())) setActive(heliObjects, kBin, true);
  if (consume(GameConstants::isContainerDroped)) {
    // 3 matches no stage, which leaves update with only the crash check.
    objective = 3;
    logCompleted(3);
    Objective3Completed();
  }
}

Coroutine Level1::Objective1Completed() {
  co_await wait(kTruck1DoneWait);
  putAway(truck1Objects);
  fadeout();
  // Loaded level 0 ends after this truck: waits of 0.5 and then 0.4 pass before the manager is
  // told. Otherwise the dialog leads on through PressOk.
  if (GameConstants::loadedLevel == 0)
    startCoroutine(LevelCompleted());
  else
    showCongrats(congratsDialog, congratsText, manager.get(), kTruck1DoneText, false);
}

Coroutine Level1::Objective2Completed() {
  co_await wait(kTruck2DoneWait);
  putAway(truck2Objects);
  if (GameConstants::loadedLevel == 1)
    startCoroutine(LevelCompleted());
  else
    showCongrats(congratsDialog, congratsText, manager.get(), kTruck2DoneText, false);
}

void Level1::Objective3Completed() {
  putAway(heliObjects);
  startCoroutine(LevelCompleted());
  setActive(mainCam, true);
}

// The dialog's OK begins the next stage; before any stage is done it does nothing.
void Level1::PressOk() {
  // objective was already advanced when the stage ended, so 2 means the second truck is done and
  // the helicopter is next.
  if (objective == 2) {
    closeCongrats(congratsDialog);
    Objective3();
  } else if (objective == 1) {
    closeCongrats(congratsDialog);
    Objective2();
  }
}

Coroutine Level1::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  GameConstants::isLevelCompleted = true;
  saveProgress(1);
  fadein();
  if (CareerModeManager* m = manager.get()) m->LevelCompleted();
}

// The crash check does not depend on the stage, so the lists of all three vehicles are handed
// over.
void Level1::GameOver() { gameOver(manager.get(), {&truck1Objects, &truck2Objects, &heliObjects}); }

void Level1::ChangeTruck1Texture() { paintTruck1(truck1Objects, truck1Textures); }
void Level1::ChangeTruck2Texture() { paintTruck2(truck2Objects, truck2FTextures, truck2BTextures); }
void Level1::fadein() { levels::fadein(); }
void Level1::fadeout() { levels::fadeout(); }

DC_REGISTER(Level1, c) {
  // The counts cover the highest index used here: spawn points 0 and 1, arrows 0 to 3.
  // changeControls is not checked because start tests it for null.
  c.validate([](const Level1& l) {
     return Checks()
         .set(l.manager, "manager")
         .set(l.slider, "slider")
         .set(l.congratsDialog, "congratsDialog")
         .set(l.congratsText, "congratsText")
         .children(l.spawnpoints, 2, "spawnpoints")
         .elements(l.Arrows, 4, "Arrows")
         .elements(l.truck1Objects, 4, "truck1Objects")
         .elements(l.truck2Objects, 4, "truck2Objects")
         .elements(l.heliObjects, 3, "heliObjects")
         .result();
   })
      .field("congratsDialog", &Level1::congratsDialog)
      .field("congratsText", &Level1::congratsText)
      .field("changeControls", &Level1::changeControls)
      .field("Arrows", &Level1::Arrows)
      .field("truck1Objects", &Level1::truck1Objects)
      .field("truck2Objects", &Level1::truck2Objects)
      .field("patches", &Level1::patches)
      .field("heliObjects", &Level1::heliObjects)
      .field("spawnpoints", &Level1::spawnpoints)
      .field("Garage", &Level1::Garage)
      .field("slider", &Level1::slider)
      .field("isCleaned", &Level1::isCleaned)
      .field("objective", &Level1::objective)
      .field("mainCam", &Level1::mainCam)
      .field("manager", &Level1::manager)
      .field("truck1Textures", &Level1::truck1Textures)
      .field("truck2FTextures", &Level1::truck2FTextures)
      .field("truck2BTextures", &Level1::truck2BTextures)
      .field("truck1Pos", &Level1::truck1Pos)
      .field("truck2Pos", &Level1::truck2Pos)
      .field("heliPos", &Level1::heliPos)
      .method("Objective1", &Level1::Objective1)
      .method("Objective2", &Level1::Objective2)
      .method("Objective3", &Level1::Objective3)
      .method("Objective1Completed", &Level1::Objective1Completed)
      .method("Objective2Completed", &Level1::Objective2Completed)
      .method("Objective3Completed", &Level1::Objective3Completed)
      .method("LevelCompleted", &Level1::LevelCompleted)
      .method("GameOver", &Level1::GameOver)
      .method("PressOk", &Level1::PressOk)
      .method("ChangeTruck1Texture", &Level1::ChangeTruck1Texture)
      .method("ChangeTruck2Texture", &Level1::ChangeTruck2Texture)
      .method("fadein", &Level1::fadein)
      .method("fadeout", &Level1::fadeout);
}

}  // namespace dc
