#pragma once
// The immediate-mode steering wheel that Rotation (car-controller vehicles)
// and Rotation_Tanker (the tanker drive script) share: it follows the finger
// that grabbed it around its centre, one whole degree of turn per degree of
// finger movement, within +-270 degrees, and returns to the centre when
// released. Screen lengths are given in the 960 x 640 design resolution.
//
// Abstract: the two wheels differ in where they put the steering value, in
// the picture they draw, and in how they are laid out.
#include <string>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/gui.h"
#include "platform/media/render.h"
#include "platform/media/gui.h"
#include "platform/physics/physics_types.h"

namespace dc {

// A picture drawn in the immediate-mode layer: a texture and its size in
// design pixels.
struct GuiPicture {
  std::string texture;
  Vec2 size{0};

  template <class V>
  void visitFields(V&& v) {
    v("texture", texture);
    v("size", size);
  }
};

class SteeringDial : public Component {
 public:
  static constexpr float kMaxTurn = 270;     // degrees either way
  static constexpr float kReturnStep = 14;   // design pixels' worth of degrees a frame
  static constexpr float kKeyboardTurn = 8;  // degrees a frame at full "Horizontal" axis
  static constexpr int kDepth = 2;

  Ref<Camera> hcamera;
  bool flag = false;       // kept for the scene; not read
  bool isMouseUp = false;  // released and returning to the centre
  Rect steeringRect;       // where the wheel is drawn (screen pixels, y down)
  Rect steeringRect2;      // the touch area (screen pixels, y down)
  GuiPicture touchRectTexture;
  GuiPicture texture_steering;
  float stx = 0, sty = 0;        // top-left of the wheel, screen pixels
  int busNum = 0;                // kept for the scene; not used
  Vec2 p1{0};                    // last touch point (y up)
  Vec2 p2{0};                    // not used
  float angle2 = 0, angle1 = 0;  // degrees, counter-clockwise from the right
  float total = 0;               // wheel turn in degrees, positive clockwise
  float prevtotal = 0;
  bool isClockwise = false;
  bool isPaused = false;       // a paused wheel ignores input and does not return
  int Platform = 0;            // the running platform (controls/editor_platform.h)
  RaycastHit hit, hit2;        // not used
  int steeringTouchPoint = 0;  // index of the touch that grabbed the wheel

  void update() override;
  void onGUI() override;

  void Pause(bool paused) { isPaused = paused; }

 protected:
  // Places the wheel: its top at `top` design pixels, its drawn size the
  // picture's plus `grow`.
  void layOut(float top, float grow);
  // Writes `total` to the vehicle as its steering value.
  virtual void applySteering() = 0;
  // The picture drawn in steeringRect.
  virtual const GuiPicture& face() const = 0;
  // Whether the editor's keyboard steering also holds and releases the wheel.
  virtual bool keyboardHoldsWheel() const { return true; }

 private:
  void readTouches();
  void readEditorInput();
  void returnToCentre();
  void press(Vec2 point);
  void drag(Vec2 point);
  void release();
  Vec2 centre() const;
  float angleFromCentre(Vec2 point) const;
};

}  // namespace dc
