#pragma once
// Keeps the minimap's compass on whichever vehicle is being driven.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicles/minimap_compass.h"

namespace dc {

class ChangeMapTarget : public Component {
 public:
  Ref<MinimapCompass> MMCompass;
  Ref<GameObject> truck1;
  Ref<GameObject> truck2;
  Ref<GameObject> heli;
  Ref<GameObject> MiniMap;  // kept for the scenes; nothing reads it

  void start() override;
  void update() override;

 private:
  // The vehicles as they were when the component started, by vehicle code.
  Ref<GameObject> vehicles_[3];
};

}  // namespace dc
