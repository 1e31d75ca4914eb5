#pragma once
// Career level 3: four bins with the first truck, one after another.
#include "career/levels/level_script.h"

namespace dc {

class Level3 : public LevelScript {
 public:
  static constexpr const char* kHalfText =
      "Congratulations! You have cleaned up half of the garbage in the city. Now continue cleaning the city.";
  static constexpr int kBins = levels::planOf(3).bins(levels::kTruck1);

  int objective = 0;

  Level3() : LevelScript(3, levels::planOf(3), false) {}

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
