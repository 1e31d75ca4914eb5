#include "career/levels/level3.h"

#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level3::start() {
  readyTruck1();
  begin(kTruck1, 2, kBins);
  Objective1();
}

void Level3::Objective1() { firstBin(kTruck1, truck1Objects); }
void Level3::Objective2() { placeBin(truck1Objects, spawnpoints, 1); }
void Level3::Objective3() { placeBin(truck1Objects, spawnpoints, 2); }
void Level3::Objective4() { placeBin(truck1Objects, spawnpoints, 3); }

void Level3::ObjectiveCompleted() { binDone(truck1Objects, objective, kBins); }

void Level3::update() {
  static constexpr Stage<Level3> kStages[] = {
      {&Level3::loadStage}, {&Level3::loadStage}, {&Level3::loadStage}, {&Level3::loadStage}};
  runStages(objective, kStages);
}

// Half way: a word of praise, play goes on.
void Level3::loadStage() {
  logRunning(objective + 1);
  if (objective == 1 && sliderAt(slider, 0.5f)) praise(kHalfText, false);
  loadInTurn(truck1Objects, objective, kBins, true);
}

DC_REGISTER(Level3, c) {
  c.validate([](const Level3& l) {
    return binLevelChecks(l, Level3::kBins).truck(l.truck1Objects, 3, "truck1Objects").result();
  });
  levelFields(c, {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "spawnpoints", "slider",
                  "objective", "mainCam", "manager", "truck1Pos", "truck1Textures"});
  levelMethods(c, {"Objective1", "Objective2", "Objective3", "Objective4", "ObjectiveCompleted", "LevelCompleted",
                   "GameOver", "PressOk", "ChangeTruck1Texture"});
}

}  // namespace dc
