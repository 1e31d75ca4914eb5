#pragma once
// Career level 5: two bins with the first truck, then dump the load at the yard.
#include "career/levels/level_script.h"

namespace dc {

class Level5 : public LevelScript {
 public:
  static constexpr const char* kLoadedText =
      "Congratulations! You have picked up all the garbage cans. Now dump them to garbage collecting area.";
  static constexpr int kBins = levels::planOf(5).bins(levels::kTruck1);

  int objective = 0;

  Level5() : LevelScript(5, levels::planOf(5), false) {}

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
