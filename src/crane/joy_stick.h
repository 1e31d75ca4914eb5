#pragma once
// A knob the player drags with a finger: a 3D object with a collider in front
// of a camera. Touching it grabs it, dragging moves it in the plane facing the
// camera within `radius` of its rest position, and letting go puts it back.
#include "platform/bodies/plane.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class JoyStick : public Component {
 public:
  Ref<GameObject> cameraObject;  // touches are cast through its camera
  float radius = 3.0f;           // world units
  bool joystickEnabled = true;
  Vec3 oldPosition{0};  // rest position, taken at start
  Vec3 v3Offset{0};     // touched point to knob centre, taken at grab
  Plane plane;          // drag plane, through the knob and facing the camera
  float fingerId = -1;  // the touch that owns the knob; -1: none
  float dist = 0;       // kept for the scenes; unused
  float distanceOffset = 0;

  // 2 x (position - rest) / radius, per component: each axis in -2..2.
  Vec3 GetPosition() const;

  // Grab, drag and release at a screen point.
  void OnMouseDownEvent(Vec2 touch);
  void OnMouseDragEvent(Vec2 touch);
  void OnMouseUpEvent(Vec2 touch);

  void start() override;
  void update() override;

 private:
  void readTouches();
  void readMouse();
  bool touchHitsKnob(Vec2 touch) const;
  bool pointOnPlane(Vec2 touch, Vec3& point) const;

  Ref<Camera> camera_;
};

}  // namespace dc
