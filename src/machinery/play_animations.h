#pragma once
// Reveals the next objective when its object starts, and shows an object
// whose renderers were off, with its direct children.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class PlayAnimations : public Component {
 public:
  Ref<GameObject> Next_AnimationObjective;  // may be empty: then nothing happens
  Ref<GameObject> RenderingObject;          // may be empty

  void start() override;
};

}  // namespace dc
