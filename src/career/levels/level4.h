#pragma once
// Career level 4: sweep the roads with the second truck; after five patches
// the bucket shows up; four buckets and every patch clean finish the level.
// Play holds for the word of praise at the fifth patch.
#include "career/levels/bins_in_turn_level.h"

namespace dc {

class Level4 : public BinsInTurnLevel {
 public:
  static constexpr int kBuckets = levels::planOf(4).bins(levels::kTruck2);

  Level4() : BinsInTurnLevel(4, true) {}
};

}  // namespace dc
