#pragma once
// The levels that load their bins one after another with one truck (levels
// 3 and 4): each bin at the next spawn point once the slider shows the one
// before loaded, the last ending the level. A sweeping level (its plan has
// patches) asks for the roads first, keeps the bucket hidden until enough
// patches are swept and needs every patch clean for the last; the other
// praises half way.
#include "career/levels/level_script.h"

namespace dc {

class BinsInTurnLevel : public LevelScript {
 public:
  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();
  void Objective4();
  void ObjectiveCompleted();

 protected:
  BinsInTurnLevel(int number, bool okResumes) : LevelScript(number, levels::planOf(number), okResumes) {}

 private:
  void loadStage();
};

}  // namespace dc
