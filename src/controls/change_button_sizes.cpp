/*
 * Gives the driving buttons one size while pressed and another when released. Each handler passes
 * fixed dimensions to a shared helper, and the reverse pair also switches the brake lights. No
 * handler remembers the earlier size, so a press and its release must both be bound for a button
 * to return to its released size.
 */
#include "controls/change_button_sizes.h"

#include "platform/core/registration.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {
// Sets the widget's rectangle size in canvas units.
void resize(const Ref<GameObject>& widget, float width, float height) {
  GameObject* go = widget.get();
  // A missing widget, or one without a RectTransform, is skipped silently.
  RectTransform* rt = go ? go->getComponent<RectTransform>() : nullptr;
  // The size is set outright, not scaled, so repeated presses don't add up.
  if (rt) rt->sizeDelta = Vec2(width, height);
}

// False when the object is missing: the handler stops there.
bool show(const Ref<GameObject>& go, bool on) {
  if (!go) return false;
  go->setActive(on);
  return true;
}
}  // namespace

// Pressing adds 10 to the width but only 6 to the height, from 60 by 114 to 70 by 120.
void ChangeButtonSizes::hookAccelratePressedSize() { resize(accelrate, 70, 120); }
void ChangeButtonSizes::hookAccelrateReleasedSize() { resize(accelrate, 60, 114); }

void ChangeButtonSizes::hookReversePressedSize() {
  // The lights are switched first and gate the resize, so without a brakeLights object the button
  // keeps its size.
  if (show(brakeLights, true)) resize(reverse, 82, 84);
}
void ChangeButtonSizes::hookReverseReleasedSize() {
  if (show(brakeLights, false)) resize(reverse, 76, 78);
}

// The wheel grows from 150 to 180 and each arrow from 100 to 130, all staying square.
void ChangeButtonSizes::hookSteeringPressedSize() { resize(steering, 180, 180); }
void ChangeButtonSizes::hookSteeringReleasedSize() { resize(steering, 150, 150); }
void ChangeButtonSizes::hookRightArrowPressedSize() { resize(rightArrow, 130, 130); }
void ChangeButtonSizes::hookRightArrowReleasedSize() { resize(rightArrow, 100, 100); }
void ChangeButtonSizes::hookLeftArrowPressedSize() { resize(leftArrow, 130, 130); }
void ChangeButtonSizes::hookLeftArrowReleasedSize() { resize(leftArrow, 100, 100); }

// The strings are the registered names, separate from the C++ identifiers; renaming a member
// doesn't change them.
DC_REGISTER(ChangeButtonSizes, c) {
  c.field("accelrate", &ChangeButtonSizes::accelrate)
      .field("reverse", &ChangeButtonSizes::reverse)
      .field("steering", &ChangeButtonSizes::steering)
      .field("leftArrow", &ChangeButtonSizes::leftArrow)
      .field("rightArrow", &ChangeButtonSizes::rightArrow)
      .field("brakeLights", &ChangeButtonSizes::brakeLights)
      .method("hookAccelratePressedSize", &ChangeButtonSizes::hookAccelratePressedSize)
      .method("hookAccelrateReleasedSize", &ChangeButtonSizes::hookAccelrateReleasedSize)
      .method("hookReversePressedSize", &ChangeButtonSizes::hookReversePressedSize)
      .method("hookReverseReleasedSize", &ChangeButtonSizes::hookReverseReleasedSize)
      .method("hookSteeringPressedSize", &ChangeButtonSizes::hookSteeringPressedSize)
      .method("hookSteeringReleasedSize", &ChangeButtonSizes::hookSteeringReleasedSize)
      .method("hookRightArrowPressedSize", &ChangeButtonSizes::hookRightArrowPressedSize)
      .method("hookRightArrowReleasedSize", &ChangeButtonSizes::hookRightArrowReleasedSize)
      .method("hookLeftArrowPressedSize", &ChangeButtonSizes::hookLeftArrowPressedSize)
      .method("hookLeftArrowReleasedSize", &ChangeButtonSizes::hookLeftArrowReleasedSize);
}

}  // namespace dc
