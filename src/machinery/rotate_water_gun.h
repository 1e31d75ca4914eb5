#pragma once
// The helicopter's water gun: each frame it pitches towards its target (an
// elevation only, never a turn about the vertical axis) at no more than
// `maxDegreesPerSecond`.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class RotateWaterGun : public Component {
 public:
  Ref<GameObject> goTarget;  // the aim target
  float maxDegreesPerSecond = 30;
  Quat qTo{1, 0, 0, 0};          // the wanted local rotation
  Ref<GameObject> cameraObject;  // kept for the scene; not used

  void start() override;
  void update() override;

  // qTo as (x, y, z, w), for scene files and state dumps.
  Vec4 wantedRotation() const { return Vec4(qTo.x, qTo.y, qTo.z, qTo.w); }
  void setWantedRotation(Vec4 q);

  // The elevation that looks along `toTarget` with the world's up: a turn
  // about x alone.
  static Quat elevationTowards(const Vec3& toTarget);
};

}  // namespace dc
