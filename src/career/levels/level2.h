#pragma once
// Career level 2: sweep every dirty patch with the second truck.
#include "career/levels/level_script.h"

namespace dc {

class Level2 : public LevelScript {
 public:
  bool sweeping = true;  // registered as "objective": the one stage is running

  Level2() : LevelScript(2, levels::planOf(2), false) {}

  void start() override;
  void update() override;

  void Objective1();
};

}  // namespace dc
