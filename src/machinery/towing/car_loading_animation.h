#pragma once
// A scripted car driven by engine torque: every frame it holds its centre of
// mass and puts `enginePower` on each listed wheel.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class CarLoadingAnimation : public Component {
 public:
  std::vector<Ref<GameObject>> colliders;  // each carries a wheel collider
  float enginePower = 0;                   // motor torque
  Vec3 centerOfMass{0};                    // local to the car
  Ref<GameObject> Car;                     // kept for the scene; not read

  void update() override;
};

}  // namespace dc
