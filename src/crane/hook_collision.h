#pragma once
// On a hook-and-barrel prop: a hook ("hook") entering its trigger moves the
// hook's holder under this object's parent.
#include "platform/core/component.h"

namespace dc {

class HookCollision : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace dc
