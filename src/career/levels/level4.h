#pragma once
// Career level 4: sweep the roads with the second truck; after five patches
// the bucket shows up; four buckets and every patch clean finish the level.
#include "career/levels/level_script.h"

namespace dc {

class Level4 : public LevelScript {
 public:
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBuckets = levels::planOf(4).bins(levels::kTruck2);

  int objective = 0;

  Level4() : LevelScript(4, levels::planOf(4), true) {}

  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();
  void Objective4();
  void ObjectiveCompleted();

 private:
  void loadStage();
};

}  // namespace dc
