#pragma once
// Career level 9: two buckets with the second truck, sweeping and a dump at
// the yard with every patch clean, then a container with the helicopter.
// Play holds for the words of praise: at the fifth swept patch, whatever the
// stage, and at the dump.
#include "career/levels/bins_then_heli_level.h"

namespace dc {

class Level9 : public BinsThenHeliLevel {
 public:
  static constexpr const char* kTruckDoneText = kRoadsDoneText;
  static constexpr const char* kPatchesText =
      "Congratulations! You have cleaned the garbage on the roads. Now continue cleaning the city.";
  static constexpr int kBuckets = levels::planOf(9).bins(levels::kTruck2);
  static constexpr int kPatchesForPraise = 5;

  bool onceDropped = false;  // kept for the scene; not read

  Level9() : BinsThenHeliLevel(9, true, true) {}

  void update() override;
  Coroutine Objective2Completed();
  void ChangeTruck2Texture() override;

 private:
  void dumpStage() override;
  void heliStage() override;
};

}  // namespace dc
