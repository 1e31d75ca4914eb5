#pragma once
// The drive script of the trucks that drive their own wheel colliders: the
// HUD writes the throttle and the engine switch, the brake pedal calls
// applyBreak/releaseBreak; the engine power comes from the saved "Truck".
#include <vector>

#include "controls/truck_drive.h"

namespace dc {

class DriveScript : public TruckDrive {
 public:
  std::vector<Ref<GameObject>> visibleFrontWheels;  // rendered front wheels that turn with the steering

  void start() override;
  void update() override;

  void resumeTruck();
  // Same as pauseTruck; takes the object so that it can serve as an
  // objective-complete handler.
  void levelComplete(GameObject* ignored);
};

}  // namespace dc
