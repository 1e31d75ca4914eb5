#pragma once
// A diagnostic: keeps the object turned toward `cameraTarget`.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class RayCastTest : public Component {
 public:
  Ref<GameObject> cameraTarget;

  void update() override;
};

}  // namespace dc
