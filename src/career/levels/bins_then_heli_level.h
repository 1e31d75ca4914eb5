#pragma once
// The levels that load two bins with one truck, dump them at the yard and
// then carry a container with the helicopter (levels 8 and 9): the bin moves
// to its second spawn point at half the slider; with the slider full only a
// dump from then on counts. The dump stage and what comes after it are the
// level's own. When the level marks the helicopter's load, its load marker
// comes out with the dump, is hidden when the helicopter comes out and shown
// again with the container.
#include "career/levels/level_script.h"

namespace dc {

class BinsThenHeliLevel : public LevelScript {
 public:
  bool respawned = false;  // the bin has been moved to its second spot
  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void Objective3();

 protected:
  BinsThenHeliLevel(int number, bool okResumes, bool marksLoad)
      : LevelScript(number, levels::planOf(number), okResumes), marksLoad_(marksLoad) {}

  // The dump's flag of the bins' truck.
  bool& dumped() const;

 private:
  void loadStage();
  virtual void dumpStage() = 0;
  virtual void heliStage();

  bool marksLoad_;
};

}  // namespace dc
