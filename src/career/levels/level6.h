#pragma once
// Career level 6: sweep with the second truck; after five patches the bucket
// shows up; two buckets, then dump the load with every patch clean.
#include "career/levels/two_bins_dump_level.h"

namespace dc {

class Level6 : public TwoBinsDumpLevel {
 public:
  static constexpr const char* kDumpedText =
      "Congratulations! You have dumped the garbage at the destination. Now continue cleaning the city.";
  static constexpr int kBuckets = levels::planOf(6).bins(levels::kTruck2);

  Level6() : TwoBinsDumpLevel(6, true) {}

  void update() override;

 private:
  void dumpStage() override;
};

}  // namespace dc
