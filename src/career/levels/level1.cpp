/*
 * Plays three stages, one per vehicle, with `objective` holding how many are done. A drop flag in
 * GameConstants ends each stage. A truck's stage then starts a coroutine that puts the truck away
 * and either finishes the level or praises the player, after which PressOk brings out the next
 * vehicle. awake() has to set `objective` before the first update, so that a later start skips the
 * earlier stages.
 */
#include "career/levels/level1.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

namespace {
// Both indices come from the plan's stages, so a change of the plan moves the spawn points with
// it.
constexpr std::size_t kTruck1Spawn = static_cast<std::size_t>(kLevel1Stages[0].firstSpawn(kTruck1));
constexpr std::size_t kTruck2Spawn = static_cast<std::size_t>(kLevel1Stages[1].firstSpawn(kTruck2));
}  // namespace

// Started at its second or third stage, the script begins there.
void Level1::awake() {
  // The value matches the place in the table of update(): 1 begins with truck2Stage, 2 with
  // heliStage. Other values leave `objective` as it is.
  const int level = GameConstants::loadedLevel;
  if (level == 1 || level == 2) objective = level;
}

void Level1::start() {
  readyBothTrucks();
  // Negative values become 0, so the switch takes its first case and truckDone's comparison with
  // stage 0 holds.
  if (GameConstants::loadedLevel <= 0) GameConstants::loadedLevel = 0;
  GameConstants::divider = 2;
  setActive(mainCam, false);
  setActive(Garage, true);
  switch (GameConstants::loadedLevel) {
    case 0:
      Objective1();
      setActive(truck1Objects, kDumpSign, false);
      break;
    case 1:
      Objective2();
      // Entering here skips the first truck's half of the slider, while truck2Stage waits for 1.0,
      // so that half is given in advance.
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
  bringOut(kTruck1, truck1Objects);
  askForBin(truck1Objects, kTruck1Spawn, true);
}

void Level1::Objective2() {
  changeTo(kTruck2, truck2Objects);
  fadeout();
  askForBin(truck2Objects, kTruck2Spawn, true);
  setActive(truck2Objects, kDumpSign, false);
}

void Level1::Objective3() {
  changeTo(kHeli, heliObjects);
  askForContainer();
  // The marker stays hidden until heliStage sees the container picked up.
  setActive(heliObjects, kBin, false);
  fadeout();
  for (const Ref<GameObject>& a : Arrows) setActive(a, false);
}

// An index past the end hides every arrow and shows none.
void Level1::showOnlyArrow(std::size_t i) {
  for (const Ref<GameObject>& a : Arrows) setActive(a, false);
  setActive(Arrows, i, true);
}

// The helicopter's stage is looked at in the frame the second truck's ends.
void Level1::update() {
  static constexpr Stage<Level1> kStages[] = {
      {&Level1::truck1Stage}, {&Level1::truck2Stage, true}, {&Level1::heliStage}};
  runStages(kStages);
}

void Level1::truck1Stage() {
  logRunning(1);
  // Set afresh each frame; once the slider is at one half, the call below replaces arrow 0 with
  // arrow 1 within the same frame.
  showOnlyArrow(0);
  if (sliderAt(slider, 0.5f)) {
    showOnlyArrow(1);
    setActive(truck1Objects, kDumpSign, true);
    dumpGarbageDialogueOnce(manager.get());
    setBinActive(truck1Objects, false);
  }
  if (consume(GameConstants::isDrumDroped)) truckStageDone(Objective1Completed(), 1, nullptr);
}

void Level1::truck2Stage() {
  logRunning(2);
  showOnlyArrow(2);
  if (sliderAt(slider, 1.0f)) {
    showOnlyArrow(3);
    showDumpSign(truck2Objects);
    dumpGarbageDialogueOnce(manager.get());
  }
  // The flag is cleared only together with a full slider; a drop before that leaves it set.
  if (GameConstants::isBucketDroped && sliderAt(slider, 1.0f)) {
    GameConstants::isBucketDroped = false;
    truckStageDone(Objective2Completed(), 2, nullptr);
  }
}

void Level1::heliStage() {
  logRunning(3);
  if (containerPickedDialogue(manager.get())) setActive(heliObjects, kBin, true);
  if (consume(GameConstants::isContainerDroped)) {
    objective = 3;
    logCompleted(3);
    Objective3Completed();
  }
}

// `stage` is the `loadedLevel` value that makes this truck the only one to play. Entered with 0,
// the first truck passes 0 and the level completes; entered with 1, the second truck passes 1 and
// it completes there.
Coroutine Level1::truckDone(double delay, const Objects& truck, int stage, const char* text) {
  co_await wait(delay);
  putAway(truck);
  if (stage == 0) fadeout();
  if (GameConstants::loadedLevel == stage)
    startCoroutine(LevelCompleted());
  else
    praise(text, false);
}

Coroutine Level1::Objective1Completed() { return truckDone(kTruck1DoneWait, truck1Objects, 0, kTruck1DoneText); }
Coroutine Level1::Objective2Completed() { return truckDone(kTruck2DoneWait, truck2Objects, 1, kTruck2DoneText); }

void Level1::Objective3Completed() {
  LevelScript::Objective3Completed();
  // start() switched this camera off for play.
  setActive(mainCam, true);
}

// The dialog's OK begins the next stage; before any stage is done it does nothing.
void Level1::PressOk() {
  if (objective == 2) {
    closePraise(false);
    Objective3();
  } else if (objective == 1) {
    closePraise(false);
    Objective2();
  }
}

Coroutine Level1::LevelCompleted() {
  // Adds to truckDone's delay: after the first truck 0.5 + 0.4, so 0.9 in all.
  co_await wait(kLevelCompletedWait);
  markCompleted();
  fadein();
  showCompletePanel();
}

DC_REGISTER(Level1, c) {
  c.validate([](const Level1& l) {
    // Spawn points count from 0, so index kTruck2Spawn exists only when there are kTruck2Spawn + 1
    // of them.
    return binLevelChecks(l, kTruck2Spawn + 1)
        .elements(l.Arrows, 4, "Arrows")
        .elements(l.truck1Objects, 4, "truck1Objects")
        .elements(l.truck2Objects, 4, "truck2Objects")
        .elements(l.heliObjects, 3, "heliObjects")
        .result();
  });
  levelFields(c,
              "congratsDialog congratsText changeControls Arrows truck1Objects truck2Objects patches heliObjects "
              "spawnpoints Garage slider isCleaned objective mainCam manager truck1Textures truck2FTextures "
              "truck2BTextures truck1Pos truck2Pos heliPos");
  levelMethods(c,
               "Objective1 Objective2 Objective3 Objective1Completed Objective2Completed Objective3Completed "
               "LevelCompleted GameOver PressOk ChangeTruck1Texture ChangeTruck2Texture fadein fadeout");
}

}  // namespace dc
