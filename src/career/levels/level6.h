#pragma once
// Career level 6: sweep with the second truck; after five patches the bucket
// shows up; two buckets, then dump the load with every patch clean.
#include "career/levels/level_script.h"

namespace dc {

class Level6 : public LevelScript {
 public:
  static constexpr const char* kDumpedText =
      "Congratulations! You have dumped the garbage at the destination. Now continue cleaning the city.";
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBuckets = levels::planOf(6).bins(levels::kTruck2);

  int objective = 0;

  Level6() : LevelScript(6, levels::planOf(6), true) {}

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void ObjectiveCompleted();

 private:
  void loadStage();
  void dumpStage();
};

}  // namespace dc
