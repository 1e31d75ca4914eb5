#pragma once
// Hands over to `NextObjective` once the animation on this object has
// finished, once: the parent goes away with it.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class AnimationChecker : public Component {
 public:
  Ref<GameObject> NextObjective;
  bool destroy = false;  // the hand-over has happened

  void start() override;
  void update() override;
};

}  // namespace dc
