#pragma once
// The pressed and released sizes of the HUD's widget driving buttons, bound
// in the scene to their pointer-down and pointer-up events.
#include "platform/core/component.h"

namespace dc {

class ChangeButtonSizes : public Component {
 public:
  Ref<GameObject> accelrate;
  Ref<GameObject> reverse;
  Ref<GameObject> steering;
  Ref<GameObject> leftArrow;
  Ref<GameObject> rightArrow;
  Ref<GameObject> brakeLights;  // the player vehicle's brake lights, lit while reversing

  void hookAccelratePressedSize();
  void hookAccelrateReleasedSize();
  void hookReversePressedSize();
  void hookReverseReleasedSize();
  void hookSteeringPressedSize();
  void hookSteeringReleasedSize();
  void hookRightArrowPressedSize();
  void hookRightArrowReleasedSize();
  void hookLeftArrowPressedSize();
  void hookLeftArrowReleasedSize();
};

}  // namespace dc
