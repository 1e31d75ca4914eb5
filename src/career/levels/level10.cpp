/*
 * Takes two trucks and the helicopter through one stage each, the trucks sharing one slider. Every
 * frame the current stage polls the slider, the patches and the drop flags. A finished truck stage
 * starts a coroutine that changes the vehicle and leads to the next Objective method.
 */
#include "career/levels/level10.h"

#include <string>

#include "career/career_mode_manager.h"
#include "career/levels/level_common.h"
#include "career/levels/level_registration.h"
#include "controls/change_controls.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

namespace {
// The second truck's buckets follow the first truck's bins on the spawn points.
constexpr std::size_t kBucketSpawn = static_cast<std::size_t>(planOf(10).firstSpawn(kTruck2));
}  // namespace

void Level10::start() {
  readyBothTrucks();
  // kSteps counts the bins of both trucks, 2 + 2 = 4, so each load is worth a quarter of the
  // slider. The 0.25, 0.5, 0.75 and 1.0 in the stages below rest on this.
  begin(-1, 0, kSteps);
  Objective1();
}

void Level10::Objective1() {
  bringOut(kTruck1, truck1Objects);
  askForBin(truck1Objects, 0, true);
}

void Level10::update() {
  static constexpr Stage<Level10> kStages[] = {{&Level10::truck1Stage}, {&Level10::truck2Stage}, {&Level10::heliStage}};
  runStages(kStages);
}

// Each truck's stage ends with play held on the dialog.
void Level10::truck1Stage() {
  respawnBinAt(0.25f, truck1Objects, isDrumRespawned, 1);
  if (sliderAt(slider, 0.5f)) {
    dumpGarbageDialogueOnce(manager.get());
    setBinActive(truck1Objects, false);
  }
  logRunning(1);
  // The slider is tested first: `consume` clears the flag, and a drop before the half would
  // otherwise be used up without ending the stage.
  if (sliderAt(slider, 0.5f) && consume(GameConstants::isDrumDroped))
    truckStageDone(Objective1Completed(), 1, kTruck1DoneText);
}

// The dump-garbage dialogue of this stage comes with the stage's end.
void Level10::truck2Stage() {
  // With the two bins on points 0 and 1, the buckets use 2 and 3, so this is the last point.
  respawnBinAt(0.75f, truck2Objects, isBucketRespawned, kBucketSpawn + 1);
  isCleaned = allClean(patches);
  logRunning(2);
  if (sliderAt(slider, 1.0f)) setBinActive(truck2Objects, false);
  // Returning here leaves `isBucketDroped` set, so a drop made while a patch is still dirty ends
  // the stage as soon as the last patch is clean.
  if (!GameConstants::isBucketDroped || !isCleaned || !sliderAt(slider, 1.0f)) return;
  dumpGarbageDialogueOnce(manager.get());
  setBinActive(truck2Objects, false);
  GameConstants::isBucketDroped = false;
  truckStageDone(Objective2Completed(), 2, kTruck2DoneText);
}

void Level10::heliStage() { deliver(); }

Coroutine Level10::Objective1Completed() { return changeVehicle(truck1Objects, &Level10::Objective2); }

void Level10::Objective2() {
  changeTo(kTruck2, truck2Objects);
  placeBin(truck2Objects, spawnpoints, kBucketSpawn);
  if (CareerModeManager* m = manager.get()) {
    m->ShowCleanDirtyRoadsDialogue();
    m->ShowPickBucketDialogue();
    // truck1Stage has used this flag up; without setting it again the second truck's dump dialogue
    // would not show.
    m->isDumpGarbageDialogue = true;
  }
  fadeout();
}

Coroutine Level10::Objective2Completed() { return changeVehicle(truck2Objects, &Level10::Objective3); }

void Level10::Objective3() { heliIn(false); }

// The last level saves no progress: every level is open by now.
Coroutine Level10::LevelCompleted() {
  co_await wait(kLevelCompletedWait);
  Log::write(std::to_string(GameConstants::loadedLevel));
  setActive(mainCam, true);
  showCompletePanel();
}

DC_REGISTER(Level10, c) {
  c.validate([](const Level10& l) { return checkBinLevel(l, {.truck1 = 3, .truck2 = 3, .heli = 2, .patches = 1}); });
  levelFields(c,
              "congratsDialog congratsText changeControls truck1Objects isDrumRespawned truck2Objects "
              "isBucketRespawned patches heliObjects spawnpoints slider isCleaned objective mainCam manager truck1Pos "
              "truck2Pos heliPos truck1Textures truck2FTextures truck2BTextures");
  levelMethods(c,
               "Objective1 Objective1Completed Objective2 Objective2Completed Objective3 Objective3Completed "
               "LevelCompleted GameOver PressOk ChangeTruck1Texture ChangeTruck2Texture fadein fadeout");
}

}  // namespace dc
