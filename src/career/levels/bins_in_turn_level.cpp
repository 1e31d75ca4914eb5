/*
 * Runs a level whose bins are loaded one after another, with or without patches to sweep. start
 * readies the truck and calls Objective1; the later objectives place bins at spawn points 1 to 3.
 * update hands runStages four entries that are all loadStage, which tells the stages apart by
 * objective.
 */
#include "career/levels/bins_in_turn_level.h"

namespace dc {

using namespace levels;

void BinsInTurnLevel::start() {
  askToSweep();
  readyBinTruck();
  begin(binVehicle(), number() - 1, bins());
  Objective1();
  // The bucket stays hidden until enough patches are swept.
  if (sweeps()) setBinActive(binTruck(), false);
}

void BinsInTurnLevel::Objective1() { firstBin(binTruck()); }
void BinsInTurnLevel::Objective2() { placeBin(binTruck(), spawnpoints, 1); }
void BinsInTurnLevel::Objective3() { placeBin(binTruck(), spawnpoints, 2); }
void BinsInTurnLevel::Objective4() { placeBin(binTruck(), spawnpoints, 3); }

void BinsInTurnLevel::ObjectiveCompleted() { binDone(binTruck(), bins()); }

void BinsInTurnLevel::update() {
  static constexpr Stage<BinsInTurnLevel> kStages[] = {{&BinsInTurnLevel::loadStage},
                                                       {&BinsInTurnLevel::loadStage},
                                                       {&BinsInTurnLevel::loadStage},
                                                       {&BinsInTurnLevel::loadStage}};
  runStages(kStages);
  if (sweeps()) sweepPraise(binTruck(), sliderAt(slider, 1.0f), kHalfText, kHalfText);
}

void BinsInTurnLevel::loadStage() {
  logRunning(objective + 1);
  // objective counts from zero, so with four bins the patches are checked only at objective 3, the
  // last bin.
  if (sweeps() && objective == bins() - 1) isCleaned = allClean(patches);
  // Half way: a word of praise, play goes on.
  if (!sweeps() && objective == bins() / 2 - 1 && sliderAt(slider, 0.5f)) praise(kHalfText, false);
  // Levels without sweeping always pass true here; sweeping levels pass isCleaned.
  loadInTurn(binTruck(), bins(), !sweeps() || isCleaned);
}

}  // namespace dc
