/*
 * Input becomes press, drag and release calls, which change the turn held in total;
 * applySteering() hands that value to the subclass and onGUI() draws the picture rotated by it.
 * Within a frame, input is read first and the return to the centre runs after it, so a press stops
 * the return at once and a release already moves the wheel in the same frame. The flag isMouseUp
 * links the two steps. layOut() has to run before either, because it sets the rectangles and the
 * platform they rely on.
 */
#include "controls/steering_dial.h"

#include <algorithm>
#include <cmath>

#include "controls/editor_platform.h"
#include "controls/utils1.h"
#include "platform/core/registration.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"

namespace dc {

namespace {

float clampTurn(float t) { return std::clamp(t, -SteeringDial::kMaxTurn, SteeringDial::kMaxTurn); }

}  // namespace

void SteeringDial::layOut(float top, float grow) {
  sty = Utils1::getY(top);
  stx = Utils1::getX(40);
  const Vec2 size = texture_steering.size + Vec2(grow);
  // Width and height scale by separate screen ratios, so a square picture stays square only on a
  // 3:2 screen.
  steeringRect = Rect{stx, sty, Utils1::getX(size.x), Utils1::getX(size.y)};
  // The touch area is fixed, whatever top and grow are: it spans -50 to 350 across and 200 to 600
  // down in design pixels.
  steeringRect2 = Rect{Utils1::getX(-50), Utils1::getY(200), Utils1::getX(400), Utils1::getY(400)};
  Platform = controls::runningPlatform();
}

// ---- input --------------------------------------------------------------------------

void SteeringDial::update() {
  if (isPaused) return;
  if (controls::isDesktopEditor(Platform))
    readEditorInput();
  else
    readTouches();
  returnToCentre();
}

void SteeringDial::readTouches() {
  const int count = Input::touchCount();
  // No touches counts as a release, so the wheel returns even if no Ended phase was seen.
  if (count == 0) {
    release();
    return;
  }
  const float height = static_cast<float>(Screen::height());
  for (int i = 0; i < count; ++i) {
    const Touch& t = Input::getTouch(i);
    // Touches count y upwards and the rectangle counts it downwards: on a 640 high screen, a touch
    // at y 100 is tested at 540.
    const bool inside = steeringRect2.contains(Vec2(t.position.x, height - t.position.y));
    if (t.phase == TouchPhase::Began && inside) {
      press(t.position);
      steeringTouchPoint = i;
    } else if (t.phase == TouchPhase::Moved && inside) {
      drag(t.position);  // any finger moving inside turns the wheel
    } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && i == steeringTouchPoint) {
      // There is no inside test here, since the finger may have slid out of the area before
      // lifting.
      release();
    }
  }
}

void SteeringDial::readEditorInput() {
  const float axis = Input::getAxis("Horizontal");
  if (axis != 0) {
    if (keyboardHoldsWheel()) isMouseUp = false;
    total += axis * kKeyboardTurn;
    applySteering();
  } else if (keyboardHoldsWheel()) {
    isMouseUp = true;
  }
  const Vec2 mouse = Input::mousePosition();
  if (Input::getMouseButtonDown(0))
    press(mouse);
  else if (Input::getMouseButton(0))
    drag(mouse);
  if (Input::getMouseButtonUp(0)) release();
}

void SteeringDial::returnToCentre() {
  if (!isMouseUp || total == 0) return;
  // The step grows with screen width: 14 degrees a frame at 960 pixels, 28 at 1920.
  const float step = Utils1::getX(kReturnStep);
  if (total > 0) {
    total -= step;
    // Stops at zero instead of swinging past it: 10 degrees less a step of 14 becomes 0, not -4.
    if (total <= 0) total = 0;
  } else {
    total += step;
    if (total >= 0) total = 0;
  }
  if (total == 0) isMouseUp = false;
  applySteering();
}

// ---- the wheel ----------------------------------------------------------------------

Vec2 SteeringDial::centre() const {
  const float height = static_cast<float>(Screen::height());
  // The result has y upwards, to match pointer positions: height 640, sty 400 and a wheel 200 high
  // give y 140.
  return Vec2(stx + steeringRect.width / 2, height - sty - steeringRect.height / 2);
}

float SteeringDial::angleFromCentre(Vec2 point) const {
  const Vec2 c = centre();
  // Points above the centre give positive angles and points below give negative ones, which is how
  // drag() tells the halves apart.
  return glm::degrees(std::atan2(point.y - c.y, point.x - c.x));
}

// Storing both the point and its angle makes the first drag() compare the point with itself, so
// grabbing the wheel does not turn it.
void SteeringDial::press(Vec2 point) {
  isMouseUp = false;
  p1 = point;
  angle1 = angleFromCentre(p1);
}

// The turn follows the finger one sample behind: the angle of the previous
// point against the one before it, in whole degrees, on either side of the
// horizontal (a step across it is not counted).
void SteeringDial::drag(Vec2 point) {
  angle2 = angleFromCentre(p1);
  total = clampTurn(total);
  const int a = static_cast<int>(angle1);
  const int b = static_cast<int>(angle2);
  if (a != b) {
    bool turned = false;
    if (a < 0 && b < 0) {
      // Below the centre, going from -90 to -80 adds 80 - 90 = -10, a counter-clockwise turn.
      total += static_cast<float>(std::abs(b) - std::abs(a));
      turned = true;
    } else if (a > 0 && b > 0) {
      // Above the centre, going from 90 to 80 adds +10, a clockwise turn.
      total += static_cast<float>(std::abs(a) - std::abs(b));
      turned = true;
    }
    if (turned) applySteering();
  }
  // An unchanged turn also counts as clockwise.
  isClockwise = total >= prevtotal;
  prevtotal = total;
  angle1 = angle2;
  p1 = point;
}

void SteeringDial::release() {
  isMouseUp = true;
  angle1 = angle2;
}

// ---- drawing ------------------------------------------------------------------------

void SteeringDial::onGUI() {
  total = clampTurn(total);
  GuiDrawList& gui = GUI::list();
  // Colour and depth belong to the shared draw list, so they are saved here and put back after
  // drawing.
  const Vec4 colour = gui.color();
  const int depth = gui.depth();
  gui.setColor(Vec4(1));
  gui.setDepth(kDepth);
  gui.rotateAroundPivot(total, steeringRect.center());
  gui.drawTexture(steeringRect, face().texture);
  gui.resetMatrix();
  gui.setDepth(depth);
  gui.setColor(colour);
}

DC_REGISTER(SteeringDial, c) {
  c.field("hcamera", &SteeringDial::hcamera)
      .field("flag", &SteeringDial::flag)
      .field("isMouseUp", &SteeringDial::isMouseUp)
      .field("steeringRect", &SteeringDial::steeringRect)
      .field("steeringRect2", &SteeringDial::steeringRect2)
      .field("touchRectTexture", &SteeringDial::touchRectTexture)
      .field("texture_steering", &SteeringDial::texture_steering)
      .field("stx", &SteeringDial::stx)
      .field("sty", &SteeringDial::sty)
      .field("busNum", &SteeringDial::busNum)
      .field("p1", &SteeringDial::p1)
      .field("p2", &SteeringDial::p2)
      .field("angle2", &SteeringDial::angle2)
      .field("angle1", &SteeringDial::angle1)
      .field("total", &SteeringDial::total)
      .field("prevtotal", &SteeringDial::prevtotal)
      .field("isClockwise", &SteeringDial::isClockwise)
      .field("isPaused", &SteeringDial::isPaused)
      .field("Platform", &SteeringDial::Platform)
      .field("steeringTouchPoint", &SteeringDial::steeringTouchPoint)
      .method("Pause", &SteeringDial::Pause);
}

}  // namespace dc
