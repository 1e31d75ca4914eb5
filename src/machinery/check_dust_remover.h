#pragma once
// A group of dust patches (its direct children named "Plane"). At start it
// shows its objective text on the objective banner and counts its patches;
// once the sweepers have removed as many, it hides its patches and brings
// out the next group, or, as the last group, ends the level as completed.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class CheckDustRemover : public Component {
 public:
  Ref<GameObject> NextObject;  // the next group; empty for the last one
  std::string ShowText;        // objective text shown when the group starts
  int Levels_Wise_Dusts = 0;   // patches in this group, counted at start

  void start() override;
  void update() override;

 private:
  bool showObjective() const;
  void completeLevel();
  void chainToNext();
};

}  // namespace dc
