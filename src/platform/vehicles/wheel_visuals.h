#pragma once
// Rendered wheels of a vehicle that no controller drives (a towed car, a
// trailer): each frame, after the physics, every visual is put at its wheel
// collider's pose, so it rolls with the collider's spin, turns with its steer
// angle and rides its suspension. Visual only: it reads the colliders and
// moves objects that carry no physics.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class WheelCollider;

class WheelVisuals : public Component {
 public:
  struct Wheel {
    Ref<WheelCollider> collider;
    Ref<GameObject> visual;  // not the collider's own object nor one of its parents

    template <class V>
    void visitFields(V&& v) {
      v("collider", collider);
      v("visual", visual);
    }
  };

  std::vector<Wheel> wheels;

  void lateUpdate() override;
};

}  // namespace dc
