#pragma once
// On a dump cut-scene object: when it starts, the player truck, the HUD and
// the driving camera make way for the cut-scene.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class MainPartgarbageAnimation : public Component {
 public:
  Ref<GameObject> PlayerTruck;
  Ref<GameObject> CanvasObj;
  Ref<GameObject> Came;

  void start() override;
};

}  // namespace dc
