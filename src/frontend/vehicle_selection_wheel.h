#pragma once
// A wheel-shaped UI element of the vehicle panel that the player turns with
// a finger.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace dc {

// Turns its element like a steering wheel: dragging clockwise around the
// centre turns it clockwise, without limit. The pointer callbacks are owned
// by this component, so the trigger drops them when it is destroyed.
class VehicleSelectionWheel : public Component {
 public:
  static constexpr float kDeadZone = 20;  // pixels around the centre that do not turn it

  Ref<Image> UI_Element;
  Ref<VehicleSelectionWheel> carSteering;  // kept for the scene; not used
  Ref<RectTransform> rectT;
  Vec2 centerPoint{0};
  float wheelAngle = 0;      // degrees, positive clockwise
  float wheelPrevAngle = 0;  // pointer angle at the previous event
  bool wheelBeingHeld = false;

  void start() override;
  void update() override;

  void PressEvent(const PointerEventData& data);
  void DragEvent(const PointerEventData& data);
  void ReleaseEvent(const PointerEventData& data);

  // Unsigned angle in degrees (0..180) between straight up and the pointer as
  // seen from the centre.
  float pointerAngle(Vec2 position) const;
};

}  // namespace dc
