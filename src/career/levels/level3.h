#pragma once
// Career level 3: four bins with the first truck, one after another.
#include "career/levels/bins_in_turn_level.h"

namespace dc {

class Level3 : public BinsInTurnLevel {
 public:
  static constexpr int kBins = levels::planOf(3).bins(levels::kTruck1);

  Level3() : BinsInTurnLevel(3, false) {}
};

}  // namespace dc
