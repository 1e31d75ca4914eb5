#pragma once
// A forward sensor: whether something is within 10 m ahead of the object.
// It logs the collider it meets when that changes, not every frame.
#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/media/render.h"

namespace dc {

class CheckForTrafficCollision : public Component {
 public:
  Vec3 offset{0};  // sensor origin from the object's position, world axes
  bool rayHitting = false;
  RaycastHit hit;
  Ray checkAhead;

  void start() override;
  void update() override;

 private:
  Ref<Collider> seen_;  // the collider last logged, while the ray stays on it
};

}  // namespace dc
