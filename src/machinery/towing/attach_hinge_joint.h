#pragma once
// The coupler on the aeroplane: `joint` holds the hinge to the tug and stays
// inactive until the player couples.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class AttachHingeJoint : public Component {
 public:
  Ref<GameObject> joint;

  void attach();
  void remove();
};

}  // namespace dc
