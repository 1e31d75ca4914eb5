#pragma once
// Career level 8: two bins with the first truck and a dump at the yard, then
// a container with the helicopter.
#include "career/levels/level_script.h"

namespace dc {

class Level8 : public LevelScript {
 public:
  static constexpr const char* kTruckDoneText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBins = levels::planOf(8).bins(levels::kTruck1);

  bool respawned = false;  // the bin has been moved to its second spot
  int objective = 0;

  Level8() : LevelScript(8, levels::planOf(8), false) {}

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  Coroutine Objective2Completed();
  void Objective3();

 private:
  void loadStage();
  void dumpStage();
  void heliStage();
};

}  // namespace dc
