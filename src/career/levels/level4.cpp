#include "career/levels/level4.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level4::start() {
  dialogue(&CareerModeManager::ShowCleanDirtyRoadsDialogue);
  readyTruck2();
  begin(kTruck2, 3, kBuckets);
  Objective1();
  // The bucket stays hidden until enough patches are swept.
  setBinActive(truck2Objects, false);
}

void Level4::Objective1() { firstBin(kTruck2, truck2Objects); }
void Level4::Objective2() { placeBin(truck2Objects, spawnpoints, 1); }
void Level4::Objective3() { placeBin(truck2Objects, spawnpoints, 2); }
void Level4::Objective4() { placeBin(truck2Objects, spawnpoints, 3); }

void Level4::ObjectiveCompleted() { binDone(truck2Objects, objective, kBuckets); }

// Once a level: near the end of the sweeping with every bucket loaded, or at
// the fifth swept patch, when the bucket comes out and play holds for the
// dialog.
void Level4::update() {
  static constexpr Stage<Level4> kStages[] = {
      {&Level4::loadStage}, {&Level4::loadStage}, {&Level4::loadStage}, {&Level4::loadStage}};
  runStages(objective, kStages);
  sweepPraise(truck2Objects, sliderAt(slider, 1.0f), kHalfText, kHalfText);
}

// The last bucket counts with every patch clean.
void Level4::loadStage() {
  logRunning(objective + 1);
  if (objective == kBuckets - 1) isCleaned = allClean(patches);
  loadInTurn(truck2Objects, objective, kBuckets, isCleaned);
}

DC_REGISTER(Level4, c) {
  c.validate([](const Level4& l) {
    return binLevelChecks(l, Level4::kBuckets)
        .truck(l.truck2Objects, 3, "truck2Objects")
        .elements(l.patches, Level4::kPatchesToShowBucket, "patches")
        .result();
  });
  levelFields(c, {"congratsDialog", "congratsText", "once", "changeControls", "truck2Objects", "spawnpoints", "slider",
                  "patches", "isCleaned", "objective", "mainCam", "manager", "truck2Pos", "truck2FTextures",
                  "truck2BTextures"});
  levelMethods(c, {"Objective1", "Objective2", "Objective3", "Objective4", "ObjectiveCompleted", "LevelCompleted",
                   "GameOver", "PressOk", "ChangeTruck2Texture"});
}

}  // namespace dc
