/*
 * Plays one truck's loading and dumping and then the helicopter as three stages run in order. The
 * load stage moves `objective` to 1 itself; the derived level's dump stage decides when Objective3
 * follows.
 */
#include "career/levels/bins_then_heli_level.h"

#include "state/game_constants.h"

namespace dc {

using namespace levels;

bool& BinsThenHeliLevel::dumped() const {
  // The first truck reports its dump through `isDrumDroped`, the other one through
  // `isBucketDroped`. A reference is returned, so callers work on the global flag itself.
  return binVehicle() == kTruck1 ? GameConstants::isDrumDroped : GameConstants::isBucketDroped;
}

void BinsThenHeliLevel::start() {
  readyBinTruck();
  begin(-1, number() - 1, bins());
  askToSweep();
  Objective1();
  // Hidden until loading is over; Objective2 shows it again.
  setActive(binTruck(), kDumpSign, false);
}

void BinsThenHeliLevel::Objective1() {
  GameConstants::vehicle = binVehicle();
  firstBin(binTruck());
}

void BinsThenHeliLevel::Objective2() {
  setActive(binTruck(), kDumpSign, true);
  setActive(binTruck(), kDumpSign2, true);
}

void BinsThenHeliLevel::Objective3() { heliIn(marksLoad_); }

// The dump stage is also looked at in the frame the load stage ends.
void BinsThenHeliLevel::update() {
  static constexpr Stage<BinsThenHeliLevel> kStages[] = {
      {&BinsThenHeliLevel::loadStage, true}, {&BinsThenHeliLevel::dumpStage}, {&BinsThenHeliLevel::heliStage}};
  runStages(kStages);
}

void BinsThenHeliLevel::loadStage() {
  logRunning(1);
  respawnBinAt(0.5f, binTruck(), respawned, 1);
  if (!loadedForDump(binTruck(), dumped())) return;
  if (marksLoad_) setActive(heliObjects, kBin, true);
  Objective2();
  objective = 1;
  logCompleted(1);
}

void BinsThenHeliLevel::heliStage() { deliver(); }

}  // namespace dc
