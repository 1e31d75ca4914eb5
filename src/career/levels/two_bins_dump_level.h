#pragma once
// The levels that load two bins with one truck and then dump the load at the
// yard (levels 5 and 6): the second bin at its spawn point once the first is
// loaded, with the dump dialogue armed; the dump stage is the level's own. A
// sweeping level (its plan has patches) asks for the roads first and keeps
// the bucket hidden until enough patches are swept.
#include "career/levels/level_script.h"

namespace dc {

class TwoBinsDumpLevel : public LevelScript {
 public:
  void start() override;
  void update() override;

  void Objective1();
  void Objective2();
  void ObjectiveCompleted();

 protected:
  TwoBinsDumpLevel(int number, bool okResumes) : LevelScript(number, levels::planOf(number), okResumes) {}

 private:
  void loadStage();
  // Both bins loaded: what the level shows, and the dump that ends it.
  virtual void dumpStage() = 0;
};

}  // namespace dc
