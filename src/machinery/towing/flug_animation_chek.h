#pragma once
// The aeroplane level's intro: once the animation on this object has
// finished, the aeroplane set-up `flug` comes out and the intro (this
// object's parent) goes away.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class FlugAnimationChek : public Component {
 public:
  Ref<GameObject> flug;

  void update() override;
};

}  // namespace dc
