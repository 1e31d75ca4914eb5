/*
 * Pointer events on the UI element change wheelAngle, while update() shows it as the element's
 * rotation and runs it back to zero when nothing holds the wheel. start() must come first: it
 * hooks up the handlers and finds the centre from which pointer angles are measured. PressEvent()
 * stores a reference angle, and each DragEvent() adds the difference from it and then moves it on.
 */
#include "controls/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

void SteeringWheel::start() {
  Image* element = UI_Element.get();
  if (!element) return;
  rectT = element->getComponent<RectTransform>();
  GameObject& go = element->gameObject();
  EventTrigger* trigger = go.getComponent<EventTrigger>();
  // A trigger already on the element is reused rather than doubled.
  if (!trigger) trigger = go.addComponent<EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, this, [this](const PointerEventData& d) { PressEvent(d); });
  trigger->add(EventTriggerType::Drag, this, [this](const PointerEventData& d) { DragEvent(d); });
  trigger->add(EventTriggerType::PointerUp, this, [this](const PointerEventData& d) { ReleaseEvent(d); });

  // Corners: bottom-left, top-left, top-right, bottom-right, in screen pixels.
  if (const RectTransform* rt = rectT.get()) {
    const auto corners = rt->worldCorners();
    // Opposite corners average to the middle even if the element is rotated. This is computed
    // once, so moving the element later does not update it.
    centerPoint = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
  }
}

void SteeringWheel::update() {
  if (!wheelBeingHeld) returnToCentre(Time::deltaTime());
  if (RectTransform* rt = rectT.get()) rt->gameObject().setLocalEulerAngles(Vec3(0, 0, -wheelAngle));
}

void SteeringWheel::returnToCentre(float dt) {
  constexpr float kAtCentre = 1e-5f;
  if (std::abs(wheelAngle) <= kAtCentre) return;
  const float step = wheelReleasedSpeed * dt;
  // A remainder smaller than one step goes straight to zero; otherwise the wheel would swing back
  // and forth around the centre. At 200 degrees a second and dt 0.02 the step is 4, so 3 degrees
  // becomes 0.
  if (std::abs(wheelAngle) <= step)
    wheelAngle = 0;
  else
    wheelAngle -= std::copysign(step, wheelAngle);
}

// With a limit of 200, an angle of 50 gives 0.25.
float SteeringWheel::GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

float SteeringWheel::pointerAngle(Vec2 position) const { return angleBetween(Vec2(0, 1), position - centerPoint); }

void SteeringWheel::PressEvent(const PointerEventData& data) {
  wheelBeingHeld = true;
  wheelPrevAngle = pointerAngle(data.position);
}

void SteeringWheel::DragEvent(const PointerEventData& data) {
  const float a = pointerAngle(data.position);
  if (glm::length(data.position - centerPoint) > kDeadZone) {
    // The angle from straight up is unsigned: on the right half it grows
    // clockwise, on the left half it shrinks.
    if (data.position.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  // Not std::clamp: a scene may give a negative limit.
  wheelAngle = std::max(-maximumSteeringAngle, std::min(wheelAngle, maximumSteeringAngle));
  // Updated inside the dead zone too, so the wheel does not jump when the pointer leaves it.
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const PointerEventData& data) {
  // The movement up to the release point still counts.
  DragEvent(data);
  wheelBeingHeld = false;
}

DC_REGISTER(SteeringWheel, c) {
  c.field("UI_Element", &SteeringWheel::UI_Element)
      .field("carSteering", &SteeringWheel::carSteering)
      .field("rectT", &SteeringWheel::rectT)
      .field("centerPoint", &SteeringWheel::centerPoint)
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
      .field("wheelAngle", &SteeringWheel::wheelAngle)
      .field("wheelPrevAngle", &SteeringWheel::wheelPrevAngle)
      .field("wheelBeingHeld", &SteeringWheel::wheelBeingHeld)
      .method("GetClampedValue", &SteeringWheel::GetClampedValue)
      .method("GetAngle", &SteeringWheel::GetAngle);
}

}  // namespace dc
