#pragma once
// Career level 5: two bins with the first truck, then dump the load at the yard.
#include "career/levels/two_bins_dump_level.h"

namespace dc {

class Level5 : public TwoBinsDumpLevel {
 public:
  static constexpr const char* kLoadedText =
      "Congratulations! You have picked up all the garbage cans. Now dump them to garbage collecting area.";
  static constexpr int kBins = levels::planOf(5).bins(levels::kTruck1);

  Level5() : TwoBinsDumpLevel(5, false) {}

 private:
  void dumpStage() override;
};

}  // namespace dc
