#pragma once
// The drag-to-turn steering wheel widget of the vehicles driven by the input
// adapter (VehicleTouchInput reads it in "Steering" mode). Dragging around
// the centre turns it up to +-maximumSteeringAngle; released, it returns to
// the centre at wheelReleasedSpeed.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace dc {

class SteeringWheel : public Component {
 public:
  static constexpr float kDeadZone = 20;  // pixels around the centre that do not turn it

  Ref<Image> UI_Element;
  Ref<GameObject> carSteering;  // kept for the scene; not used
  Ref<RectTransform> rectT;
  Vec2 centerPoint{0};  // screen pixels
  float maximumSteeringAngle = 200;
  float wheelReleasedSpeed = 200;  // degrees a second
  float wheelAngle = 0;            // degrees, positive clockwise
  float wheelPrevAngle = 0;        // pointer angle at the previous event
  bool wheelBeingHeld = false;

  void start() override;
  void update() override;

  // -1 (full left) .. 1 (full right).
  float GetClampedValue() const;
  float GetAngle() const { return wheelAngle; }

  void PressEvent(const PointerEventData& data);
  void DragEvent(const PointerEventData& data);
  void ReleaseEvent(const PointerEventData& data);

 private:
  // Unsigned angle (0..180) between straight up and the pointer seen from the centre.
  float pointerAngle(Vec2 position) const;
  void returnToCentre(float dt);
};

}  // namespace dc
