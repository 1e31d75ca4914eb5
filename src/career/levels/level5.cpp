#include "career/levels/level5.h"

#include "career/career_mode_manager.h"
#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level5::start() {
  readyTruck1();
  begin(kTruck1, 4, kBins);
  setActive(Garage, true);
  Objective1();
  setActive(truck1Objects, kDumpSign, false);
}

void Level5::Objective1() { firstBin(kTruck1, truck1Objects); }
void Level5::Objective2() { askForBin(truck1Objects, 1, true); }

void Level5::ObjectiveCompleted() { binDone(truck1Objects, objective, kBins); }

void Level5::update() {
  static constexpr Stage<Level5> kStages[] = {{&Level5::loadStage}, {&Level5::dumpStage}};
  runStages(objective, kStages);
}

void Level5::loadStage() { firstOfTwoBins(truck1Objects, objective); }

// With both bins loaded: the dump sign, the dump dialogue and the praise
// once; the dump at the yard then ends the level.
void Level5::dumpStage() {
  if (!sliderAt(slider, 1.0f)) return;
  showDumpSign(truck1Objects);
  CareerModeManager* m = manager.get();
  if (m && consume(m->isDumpGarbageDialogue)) {
    m->ShowDumpGarbageDialogue();
    praise(kLoadedText, false);
  }
  if (consume(GameConstants::isDrumDroped)) {
    objective = kBins;
    ObjectiveCompleted();
  }
}

DC_REGISTER(Level5, c) {
  c.validate([](const Level5& l) {
    return binLevelChecks(l, Level5::kBins).truck(l.truck1Objects, 4, "truck1Objects").result();
  });
  levelFields(c, {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "spawnpoints", "slider",
                  "Garage", "objective", "mainCam", "manager", "truck1Pos", "truck1Textures"});
  levelMethods(c, {"Objective1", "Objective2", "ObjectiveCompleted", "LevelCompleted", "GameOver", "PressOk",
                   "ChangeTruck1Texture"});
}

}  // namespace dc
