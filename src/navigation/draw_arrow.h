#pragma once
// A chain of arrow markers laid along a route: each marker heads towards the
// next and lies flat on the ground beneath it. The chain lays its markers so
// when it starts; RefreshDirection does it again.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class DrawArrow : public Component {
 public:
  std::vector<Ref<GameObject>> Points;  // the markers, in route order
  Ref<GameObject> ArrowPrefab;          // kept for the scenes; nothing reads it

  void start() override;
  // Turns every marker but the last towards the next one, tilted onto the
  // ground under it.
  void RefreshDirection();

 private:
  static void orient(GameObject& marker, const Vec3& towards);
};

}  // namespace dc
