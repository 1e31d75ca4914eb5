#pragma once
// On the lifter's load: looks down from `rayOrigin`, and once the trolley
// ("trali") is below, shows the pipes on it, completes the crane objective
// and switches itself off. What it sees is logged as it changes.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class CraneObjective;

class CheckForTrali : public Component {
 public:
  Ref<CraneObjective> craneObjective;
  Ref<GameObject> rayOrigin;  // looks down its own -up
  Ref<GameObject> destPipes;  // the pipes shown on the trolley

  static constexpr float kReach = 10;

  void update() override;

 private:
  Ref<GameObject> lastHit_;  // what the last logged look found
};

}  // namespace dc
