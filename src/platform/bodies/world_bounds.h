#pragma once
// The second line behind a scene's edge walls: once started, a dynamic body
// that falls more than `fallDepth` metres below the scene's lowest ground is
// put back at its start, at rest, with one log line (the physics world's
// fall limit, PhysicsBridge::setFallLimit). The lowest ground is the lowest
// top of the solid static colliders on `ground` and its descendants, taken
// when the component starts; later changes to the ground or to `fallDepth`
// are not followed. One a scene: disabling it (or ending its scene) turns
// the fall-back off.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class WorldBounds : public Component {
 public:
  Ref<GameObject> ground;
  float fallDepth = 50;  // metres, above 0

  // Whether it found its ground, and the lowest top it found there.
  bool measured() const noexcept { return measured_; }
  float lowestGround() const noexcept { return lowestGround_; }
  float fallLimit() const noexcept { return lowestGround_ - fallDepth; }

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void apply() const;
  float lowestGround_ = 0;
  bool measured_ = false;
};

}  // namespace dc
