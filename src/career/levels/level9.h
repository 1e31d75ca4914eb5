#pragma once
// Career level 9: two buckets with the second truck, sweeping and a dump at
// the yard, then a container with the helicopter.
#include "career/levels/level_script.h"

namespace dc {

class Level9 : public LevelScript {
 public:
  static constexpr const char* kTruckDoneText =
      "Congratulations! You have cleaned the garbage on the roads. Now move to your next task.";
  static constexpr const char* kPatchesText =
      "Congratulations! You have cleaned the garbage on the roads. Now continue cleaning the city.";
  static constexpr int kBuckets = levels::planOf(9).bins(levels::kTruck2);
  static constexpr int kPatchesForPraise = 5;

  bool onceDropped = false;  // kept for the scene; not read
  bool respawned = false;
  int objective = 0;

  Level9() : LevelScript(9, levels::planOf(9), true) {}

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  Coroutine Objective2Completed();
  void Objective3();
  void ChangeTruck2Texture() override;

 private:
  void loadStage();
  void dumpStage();
  void heliStage();
};

}  // namespace dc
