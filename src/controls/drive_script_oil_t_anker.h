#pragma once
// The drive script of the tanker-type trucks: DriveScript's frame with the
// trailer's wheels braked with the truck and pushed when it rolls backwards.
// The first two visible wheels are the steered front wheels; the rest spin.
// The steering comes from the tanker steering wheel (Rotation_Tanker).
#include <vector>

#include "controls/truck_drive.h"

namespace dc {

class DriveScript_OilTAnker : public TruckDrive {
 public:
  static constexpr float kGroundRayLength = 60;
  static constexpr float kTrailerReverseShare = 0.25f;  // of the power, on the trailer when rolling back

  std::vector<Ref<WheelCollider>> trailerWheelsCollider;

  void start() override;
  void update() override;

 private:
  void castGroundRay();
};

}  // namespace dc
