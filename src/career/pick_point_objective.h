#pragma once
// A point to be reached by something with a given tag (a vehicle or a load).
// Anything entering activates the next marker; the right tag completes it.
#include <string>

#include "career/level_object.h"
#include "platform/core/object.h"

namespace dc {

class PickPointObjective : public LevelObject {
 public:
  Ref<GameObject> next;
  std::string ObjectTag = "Default";
  Ref<GameObject> PlayAnimationObject;  // shown together with `next`
  std::string ShowText;                 // put on the objective strip when the point starts

  // Child 0 groups the visible parts, child 1 goes at completion, child 2
  // (optional) is hidden then.
  static constexpr std::size_t kPartsChild = 0, kRemovedChild = 1, kHiddenChild = 2;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace dc
