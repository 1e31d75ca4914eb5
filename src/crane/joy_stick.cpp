/*
 * Turns a touch or mouse press into movement of a knob in front of a camera, and reports how far
 * the knob stands from rest. start() records the rest position and the camera, and update() then
 * passes each frame's input to the down, drag and up handlers. The down handler fixes the plane
 * and the offset that later drags reuse, so a grab has to come before its drags. On phones,
 * fingerId ties the drag and the release to the touch that made the grab.
 */
#include "crane/joy_stick.h"

#include <string>
#include <string_view>

#include "platform/bodies/physics.h"
#include "platform/core/registration.h"
#include "platform/services/application.h"
#include "platform/services/input.h"

namespace dc {

namespace {
constexpr float kNoFinger = -1;

bool onPhone() {
  const std::string p = Application::platform();
  return p == "Android" || p == "iOS";
}
}  // namespace

// With radius 3, a knob standing 1.5 units from rest along x gives 2 x 1.5 / 3 = 1 on that axis.
Vec3 JoyStick::GetPosition() const { return 2.0f * (gameObject().position() - oldPosition) / radius; }

void JoyStick::start() {
  oldPosition = gameObject().position();
  if (GameObject* cam = cameraObject.get()) camera_ = cam->getComponent<Camera>();
}

// Without a camera no screen point can be cast, so input is ignored until start() has found one.
void JoyStick::update() {
  if (!joystickEnabled || !camera_) return;
  if (onPhone())
    readTouches();
  else
    readMouse();
}

void JoyStick::readTouches() {
  for (const Touch& t : Input::state().touches()) {
    // fingerId is stored as a float, so the integer id of the touch is converted before the two
    // are compared.
    const bool owner = static_cast<float>(t.fingerId) == fingerId;
    switch (t.phase) {
      case TouchPhase::Began:
        if (touchHitsKnob(t.position)) {
          fingerId = static_cast<float>(t.fingerId);
          OnMouseDownEvent(t.position);
        }
        break;
      case TouchPhase::Moved:
        if (owner) OnMouseDragEvent(t.position);
        break;
      case TouchPhase::Ended:
        if (owner) {
          OnMouseUpEvent(t.position);
          // Cleared so that a later touch given the same id does not move the knob without first
          // hitting it.
          fingerId = kNoFinger;
        }
        break;
      case TouchPhase::Stationary:
      case TouchPhase::Canceled:
        break;
    }
  }
}

void JoyStick::readMouse() {
  const Vec2 at = Input::mousePosition();
  if (Input::getMouseButtonDown(0))
    OnMouseDownEvent(at);
  else if (Input::getMouseButton(0))
    OnMouseDragEvent(at);
  else if (Input::getMouseButtonUp(0))
    OnMouseUpEvent(at);
}

// Uses camera_ unchecked; update() has already returned when it is null.
bool JoyStick::touchHitsKnob(Vec2 touch) const {
  RaycastHit hit;
  return Physics::raycast(camera_->screenPointToRay(touch), hit) && hit.gameObject() == &gameObject();
}

// Leaves `point` untouched when it returns false, so callers must test the result before using it.
bool JoyStick::pointOnPlane(Vec2 touch, Vec3& point) const {
  if (!camera_) return false;
  const Ray ray = camera_->screenPointToRay(touch);
  float enter = 0;
  if (!plane.raycast(ray, enter)) return false;
  point = ray.at(enter);
  return true;
}

void JoyStick::OnMouseDownEvent(Vec2 touch) {
  if (!camera_) return;
  plane = Plane(camera_->gameObject().forward(), gameObject().position());
  Vec3 hit;
  // Keeping this offset stops the knob from jumping to the finger: grabbed at x 4.5 with its
  // centre at 5, it stores 0.5, and a drag to 6 puts the centre at 6.5.
  if (pointOnPlane(touch, hit)) v3Offset = gameObject().position() - hit;
}

void JoyStick::OnMouseDragEvent(Vec2 touch) {
  Vec3 hit;
  if (!pointOnPlane(touch, hit)) return;
  Vec3 offset = hit + v3Offset - oldPosition;
  // An offset of length 5 with radius 3 is cut to length 3 in the same direction. Normalizing only
  // beyond a positive radius also avoids dividing by a zero length.
  if (glm::length(offset) > radius) offset = glm::normalize(offset) * radius;
  gameObject().setPosition(oldPosition + offset);
}

void JoyStick::OnMouseUpEvent(Vec2) { gameObject().setPosition(oldPosition); }

DC_REGISTER(JoyStick, c) {
  c.field("cameraObject", &JoyStick::cameraObject)
      .field("radius", &JoyStick::radius, Limits::above(0))
      .field("joystickEnabled", &JoyStick::joystickEnabled)
      .field("oldPosition", &JoyStick::oldPosition)
      .field("v3Offset", &JoyStick::v3Offset)
      .field("fingerId", &JoyStick::fingerId)
      .field("dist", &JoyStick::dist)
      .field("distanceOffset", &JoyStick::distanceOffset);
}

}  // namespace dc
