#include "career/levels/level8.h"

#include "career/levels/level_registration.h"
#include "state/game_constants.h"

namespace dc {

using namespace levels;

void Level8::start() {
  readyTruck1();
  begin(-1, 7, kBins);
  Objective1();
  setActive(truck1Objects, kDumpSign, false);
}

void Level8::Objective1() { firstBin(kTruck1, truck1Objects); }

void Level8::Objective2() {
  setActive(truck1Objects, kDumpSign, true);
  setActive(truck1Objects, kDumpSign2, true);
}

// The dump stage is also looked at in the frame the load stage ends.
void Level8::update() {
  static constexpr Stage<Level8> kStages[] = {
      {&Level8::loadStage, true}, {&Level8::dumpStage}, {&Level8::heliStage}};
  runStages(objective, kStages);
}

void Level8::loadStage() {
  logRunning(1);
  respawnBinAt(0.5f, truck1Objects, respawned, 1);
  if (!loadedForDump(truck1Objects, GameConstants::isDrumDroped)) return;
  Objective2();
  objective = 1;
  logCompleted(1);
}

void Level8::dumpStage() {
  logRunning(2);
  if (consume(GameConstants::isDrumDroped)) truckStageDone(Objective2Completed(), objective, 2, nullptr);
}

void Level8::heliStage() { deliver(objective); }

Coroutine Level8::Objective2Completed() {
  co_await wait(kVehicleChangeWait);
  putAway(truck1Objects);
  praise(kTruckDoneText, false);
  Objective3();
}

void Level8::Objective3() { heliIn(false); }

// Play was not held for the dialog.

DC_REGISTER(Level8, c) {
  c.validate([](const Level8& l) {
    return binLevelChecks(l, Level8::kBins)
        .truck(l.truck1Objects, 5, "truck1Objects")
        .elements(l.heliObjects, 2, "heliObjects")
        .result();
  });
  levelFields(c, {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "heliObjects", "spawnpoints",
                  "slider", "respawned", "objective", "mainCam", "manager", "truck1Pos", "truck1Textures"});
  levelMethods(c, {"Objective1", "Objective2", "Objective2Completed", "Objective3", "Objective3Completed",
                   "LevelCompleted", "GameOver", "PressOk", "ChangeTruck1Texture", "fadein", "fadeout"});
}

}  // namespace dc
