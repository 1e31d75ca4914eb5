#pragma once
// A career level's closing shot: `shot` is shown once, the first frame after
// career level `level` is complete, so the cut-scene it holds plays under the
// level-complete panel. The level is over by then: whatever the shot puts
// away (the player's truck, its HUD and camera) is not needed again.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class ClosingShot : public Component {
 public:
  Ref<GameObject> shot;
  int level = 0;  // 1..10; 0 shows it never

  void update() override;

 private:
  bool shown_ = false;
};

}  // namespace dc
