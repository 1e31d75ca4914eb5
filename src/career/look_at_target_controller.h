#pragma once
// Turns its object toward a target after the frame's other work, eased
// (a spherical step of frame time x damping each frame) or at once.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class LookAtTargetController : public Component {
 public:
  Ref<GameObject> Target;  // none: the object keeps its rotation
  bool smooth = true;
  float damping = 6.0f;

  void lateUpdate() override;
};

}  // namespace dc
