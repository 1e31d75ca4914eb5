/*
 * Turns finger movement around a UI element into a rotation of that element. start() finds the
 * element's RectTransform, subscribes to its pointer events and fixes the centre; the press, drag
 * and release handlers then update wheelAngle from changes in pointerAngle(), and update() draws
 * the result. The centre is measured once, so the handlers rely on the element keeping its place
 * on screen.
 */
#include "frontend/vehicle_selection_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {

void VehicleSelectionWheel::start() {
  Image* element = UI_Element.get();
  if (!element) return;
  rectT = element->getComponent<RectTransform>();
  RectTransform* rt = rectT.get();
  if (!rt) return;

  GameObject& go = element->gameObject();
  EventTrigger* trigger = go.getComponent<EventTrigger>();
  // A trigger already on the object is reused; one is added only when there is none.
  if (!trigger) trigger = go.addComponent<EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, this, [this](const PointerEventData& d) { PressEvent(d); });
  trigger->add(EventTriggerType::Drag, this, [this](const PointerEventData& d) { DragEvent(d); });
  trigger->add(EventTriggerType::PointerUp, this, [this](const PointerEventData& d) { ReleaseEvent(d); });

  // The centre, once: corners are bottom-left, top-left, top-right, bottom-right
  // in screen pixels.
  const auto corners = rt->worldCorners();
  const float x = corners[0].x, y = corners[2].y;
  const float width = corners[2].x - corners[0].x, height = corners[2].y - corners[0].y;
  centerPoint = Vec2(x + width * 0.5f, y - height * 0.5f);
}

void VehicleSelectionWheel::update() {
  RectTransform* rt = rectT.get();
  // rectT is null when start() found no element or transform, and then there is nothing to turn.
  if (!rt) return;
  rt->gameObject().setLocalEulerAngles(Vec3(0, 0, -wheelAngle));
}

float VehicleSelectionWheel::pointerAngle(Vec2 position) const {
  const Vec2 up(0, 1);
  const Vec2 to = position - centerPoint;
  const double lengths = static_cast<double>(glm::length(up)) * static_cast<double>(glm::length(to));
  if (lengths < 1e-15) return 0;
  // The clamp keeps a rounding error from taking acos outside its domain and spreading NaN into
  // wheelAngle.
  const double cosine = std::clamp(static_cast<double>(glm::dot(up, to)) / lengths, -1.0, 1.0);
  return static_cast<float>(glm::degrees(std::acos(cosine)));
}

void VehicleSelectionWheel::PressEvent(const PointerEventData& data) {
  wheelBeingHeld = true;
  wheelPrevAngle = pointerAngle(data.position);
}

// Adds the change since the last event, with its sign set by the side. On the right, 30 to 50 adds
// 20; on the left, moving clockwise from 120 to 90 subtracts -30, which adds 30.
void VehicleSelectionWheel::DragEvent(const PointerEventData& data) {
  const float a = pointerAngle(data.position);
  if (glm::length(data.position - centerPoint) > kDeadZone) {
    // The angle from straight up is unsigned: on the right half it grows
    // clockwise, on the left half it shrinks.
    if (data.position.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  // Follows the pointer even where the wheel does not turn, so there is no jump on leaving the
  // dead zone.
  wheelPrevAngle = a;
}

void VehicleSelectionWheel::ReleaseEvent(const PointerEventData& data) {
  DragEvent(data);
  wheelBeingHeld = false;
}

DC_REGISTER(VehicleSelectionWheel, c) {
  c.field("UI_Element", &VehicleSelectionWheel::UI_Element)
      .field("carSteering", &VehicleSelectionWheel::carSteering)
      .field("rectT", &VehicleSelectionWheel::rectT)
      .field("centerPoint", &VehicleSelectionWheel::centerPoint)
      .field("wheelAngle", &VehicleSelectionWheel::wheelAngle)
      .field("wheelPrevAngle", &VehicleSelectionWheel::wheelPrevAngle)
      .field("wheelBeingHeld", &VehicleSelectionWheel::wheelBeingHeld);
}

}  // namespace dc
