#pragma once
// The minimap's compass: it centres on its target object every frame (the
// game writes the target: the vehicle being driven).
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class MinimapCompass : public Component {
 public:
  Ref<GameObject> target;
  float height = 120;  // the map camera's height over the target

  void lateUpdate() override;
};

}  // namespace dc
