/*
 * update passes a two-entry stage table to runStages, loading first and the subclass's dumpStage
 * second, while start sets up the truck and opens the first objective.
 */
#include "career/levels/two_bins_dump_level.h"

namespace dc {

using namespace levels;

void TwoBinsDumpLevel::start() {
  askToSweep();
  readyBinTruck();
  // The number goes in one lower, so level 5 begins with 4 and level 6 with 5.
  begin(binVehicle(), number() - 1, bins());
  setActive(Garage, true);
  Objective1();
  setActive(binTruck(), kDumpSign, false);
  // The bucket stays hidden until enough patches are swept.
  if (sweeps()) setBinActive(binTruck(), false);
}

void TwoBinsDumpLevel::Objective1() { firstBin(binTruck()); }
void TwoBinsDumpLevel::Objective2() { askForBin(binTruck(), 1, true); }

void TwoBinsDumpLevel::ObjectiveCompleted() { binDone(binTruck(), bins()); }

void TwoBinsDumpLevel::update() {
  static constexpr Stage<TwoBinsDumpLevel> kStages[] = {{&TwoBinsDumpLevel::loadStage}, {&TwoBinsDumpLevel::dumpStage}};
  runStages(kStages);
}

void TwoBinsDumpLevel::loadStage() { firstOfTwoBins(binTruck()); }

}  // namespace dc
