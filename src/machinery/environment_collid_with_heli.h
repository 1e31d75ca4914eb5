#pragma once
// A zone with an overhead view: the helicopter's upper camera is shown while
// a "Heli" collider is inside the zone's trigger.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class EnvironmentCollidWithHeli : public Component {
 public:
  Ref<GameObject> heliUpperCam;  // the overhead camera object

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace dc
