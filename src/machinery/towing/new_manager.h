#pragma once
// Sets up the towing scene for the saved level: the tow truck with its
// cameras for the road vehicles, the aeroplane intro for the aeroplane levels.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class TextMesh3D;

class NewManager : public Component {
 public:
  Ref<GameObject> TowTruck;
  Ref<GameObject> FlugTruck;  // not switched here
  Ref<GameObject> Plow_2dCamera;
  Ref<GameObject> Flug_2dCamera;  // not switched here
  Ref<GameObject> TowMainCam;
  Ref<GameObject> FlugMainCam;  // not switched here
  Ref<TextMesh3D> level;
  Ref<GameObject> FlugTowAnimation;

  // Whether a saved level number tows a road vehicle, or the aeroplane.
  static bool towsRoadVehicle(int level) noexcept;
  static bool towsAeroplane(int level) noexcept { return level == 4 || level == 6; }

  void start() override;
};

}  // namespace dc
