#pragma once
// The garbage truck's follow camera: trails the object tagged "Garbage_Cam"
// at a distance behind it and a height above it, damping the turn and the
// climb, and looks at it.
#include "platform/core/component.h"

namespace dc {

class SmoothFollowCSharp : public Component {
 public:
  Ref<GameObject> target;
  float distance = 6;
  float height = 2.5f;
  float heightDamping = 2;
  float rotationDamping = 3;
  Ref<GameObject> tempObj;

  static constexpr std::string_view kFollowTag = "Garbage_Cam";

  void lateUpdate() override;

 private:
  TagLookup followed_{kFollowTag};
};

}  // namespace dc
