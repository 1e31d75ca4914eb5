#pragma once
// Career level 8: two bins with the first truck and a dump at the yard, then
// a container with the helicopter; a word of praise, play going on, as the
// helicopter comes out.
#include "career/levels/bins_then_heli_level.h"

namespace dc {

class Level8 : public BinsThenHeliLevel {
 public:
  static constexpr const char* kTruckDoneText = kHalfText;
  static constexpr int kBins = levels::planOf(8).bins(levels::kTruck1);

  Level8() : BinsThenHeliLevel(8, false, false) {}

  Coroutine Objective2Completed();

 private:
  void dumpStage() override;
};

}  // namespace dc
