#pragma once
// The bin-lifter HUD controls of the first garbage truck: while a button is
// held, the lifter arm and the lever turn one degree a frame within their
// limits.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class VehicleInput : public Component {
 public:
  static constexpr float kLifterTop = 50, kLifterBottom = -40;  // degrees
  static constexpr float kLiverTop = 80, kLiverBottom = 30;

  int lifter_up_down = 0;      // -1 raises the lifter, 1 lowers it
  int liver_forward_back = 0;  // -1 raises the lever, 1 lowers it
  float lifter_rotation = 0;   // degrees about the part's x axis
  float liver_rotation = 0;
  Ref<GameObject> lifter;
  Ref<GameObject> liver;
  Ref<GameObject> truckControls;      // kept for the scene; not used
  Ref<GameObject> truckLiftControls;  // kept for the scene; not used
  Ref<GameObject> garbagePickGamera;  // kept for the scene; not used
  Ref<GameObject> truck;              // kept for the scene; not used

  void start() override;
  void update() override;

  void Lifter(int command) { lifter_up_down = command; }
  void Liver(int command) { liver_forward_back = command; }

 private:
  // One degree toward the command's limit; true when the angle moved.
  static bool step(int command, float& angle, float top, float bottom);
};

}  // namespace dc
