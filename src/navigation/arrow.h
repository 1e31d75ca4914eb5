#pragma once
// A guide arrow: turns about the vertical axis to face its target, and moves
// on to the following objective whenever a pick point or an ice-removal
// volume reports its job done.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class Arrow : public Component {
 public:
  Ref<GameObject> target;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // The completion event's handler, given the completed objective's object.
  void objectiveCallBack(GameObject* obj);
};

}  // namespace dc
