#pragma once
// Sets up a towing scene by the saved level number: shows the number, and
// brings out the tow truck with its cameras or the aeroplane tow's animation.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class NewManager : public Component {
 public:
  Ref<GameObject> TowTruck;
  Ref<GameObject> FlugTruck;  // kept for the scenes; never switched
  Ref<GameObject> Plow_2dCamera;
  Ref<GameObject> Flug_2dCamera;  // kept for the scenes; never switched
  Ref<GameObject> TowMainCam;
  Ref<GameObject> FlugMainCam;  // kept for the scenes; never switched
  Ref<TextMesh3D> level;        // shows the saved level number
  Ref<GameObject> FlugTowAnimation;

  void start() override;
};

}  // namespace dc
