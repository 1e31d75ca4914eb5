#pragma once
// A forward sensor: whether something is within 10 m ahead of the object.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/media/render.h"
#include "platform/physics/physics_types.h"

namespace dc {

class CheckForTrafficCollision : public Component {
 public:
  Vec3 offset{0};  // sensor origin from the object's position, world axes
  bool rayHitting = false;
  RaycastHit hit;
  Ray checkAhead;

  void start() override;
  void update() override;
};

}  // namespace dc
