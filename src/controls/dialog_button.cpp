/*
 * Makes a scene object with a collider act as a button, by casting rays from its camera through
 * the touch or mouse position. Each frame update sends the input to pressBegan, to the
 * held-pointer checks or to pressEnded, and these share two pieces of state: selected, set while a
 * press that began on this button lasts, and isTouchDown. Looks change by swapping textures and
 * tweening the scale, and subscribers hear of the press, the drag and the click through events.
 */
#include "controls/dialog_button.h"

#include <string_view>

#include "controls/utils1.h"
#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/tween.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"

namespace dc {

namespace {
constexpr std::string_view kHudCameraTag = "HUDCamera";

// Android follows the touches; every other platform the left mouse button.
bool onDevice() { return Application::platform() == "Android"; }

void raise(DialogButton::ClickEvent& e, GameObject& button) {
  if (e.size() > 0) e.invoke(&button);
}
}  // namespace

void DialogButton::start() {
  if (!cam) {
    if (GameObject* hud = GameObject::findWithTag(kHudCameraTag)) cam = hud->getComponent<Camera>();
  }
  if (MultiresScale)
    makeMultiresolution(true, MultiresPosition);
  else if (MultiresPosition)
    makeMultiresolution(false, true);

  // Taken after the layout has been adapted, so Reset and the released look return to the size
  // fitted to this screen, not to the scene's original one.
  GameObject& go = gameObject();
  px = go.localScale().x;
  py = go.localScale().y;
  oldPosition = go.position();
  oldScale = go.localScale();
  render = getComponent<Renderer>();
}

void DialogButton::makeMultiresolution(bool scale, bool position) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Both values are divisors in adapt below.
  if (DefaultScreenWidth <= 0 || h <= 0) {
    Log::write("DialogButton " + gameObject().path() + ": no layout without a design width and a screen height");
    return;
  }
  // Multiplies by the screen's aspect ratio over the design's. With a design of 800 x 480 and a
  // screen of 1920 x 960, the factor is 0.6 x 2 = 1.2; a screen of the design's own shape gives 1
  // and changes nothing.
  const auto adapt = [&](float value) {
    return value * static_cast<float>(DefaultScreenHeight) / static_cast<float>(DefaultScreenWidth) * w / h;
  };
  GameObject& go = gameObject();
  if (scale) {
    Vec3 s = go.localScale();
    s.x = adapt(s.x);
    if (maintainAspectRation) s.y = adapt(s.y);
    go.setLocalScale(s);
  }
  if (position) {
    Vec3 p = go.localPosition();
    p.x = adapt(p.x);
    go.setLocalPosition(p);
  }
}

void DialogButton::Reset() {
  GameObject& go = gameObject();
  go.setPosition(oldPosition);
  go.setLocalScale(oldScale);
}

void DialogButton::Normal() {
  if (hasTexture && render) render->mainTexture = texture1.texture;
}

void DialogButton::Selected() {
  if (hasTexture && render) render->mainTexture = texture2.texture;
}

// Centres a rectangle of the scaled texture size on the button and flips y, so it counts down from
// the top. On a screen 1080 high, a centre at y 100 and a height of 40 give a top of 1080 - 100 -
// 20 = 960. Without a camera the result is an empty Rect.
Rect DialogButton::createRect() const {
  const Camera* c = cam.get();
  if (!c) return {};
  const Vec3 p = c->worldToScreenPoint(gameObject().position());
  const float w = Utils1::getX(texture1.size.x), h = Utils1::getY(texture1.size.y);
  return Rect{p.x - w / 2, static_cast<float>(Screen::height()) - p.y - h / 2, w, h};
}

// ---- per-frame tracking -------------------------------------------------------------

void DialogButton::update() {
  if (!isActive || !cam) return;
  if (onDevice())
    trackTouches();
  else
    trackMouse();
}

// Uses cam without a test, relying on update having returned early when there is none.
GameObject* DialogButton::hitAt(Vec2 screen) const {
  RaycastHit hit;
  if (!Physics::raycast(cam->screenPointToRay(screen), hit, kRayLength)) return nullptr;
  return hit.gameObject();
}

// Every touch in index order. The button does not remember the finger that
// pressed it: any finger moving over it re-applies the pressed look, and any
// finger's touch ending releases it.
void DialogButton::trackTouches() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::getTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        pressBegan(t.position);
        break;
      case TouchPhase::Moved:
        // A finger that went down elsewhere leaves selected empty, so sliding onto the button does
        // not press it.
        if (selected && !disabled) pressMoved(t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (selected) pressEnded(t.position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

// The left mouse button as a single touch.
void DialogButton::trackMouse() {
  const Vec2 at = Input::mousePosition();
  if (Input::getMouseButtonDown(0)) {
    pressBegan(at);
  } else if (Input::getMouseButton(0) && selected && !disabled) {
    const GameObject* hit = hitAt(at);
    if (!hit) {
      // The mouse path compares names, so another object with the same name counts as the button;
      // pressMoved compares the object itself.
      dragOff();
    } else if (hit->name() == selected->name()) {
      Log::write("touch inside");
      overButtonWhileHeld();
    }
  } else if (Input::getMouseButtonUp(0) && selected) {
    pressEnded(at);
  }
}

// A disabled button still records the press, because pressEnded is reached only while selected is
// set; it just skips the look and the begin event.
void DialogButton::pressBegan(Vec2 screen) {
  if (!selfHit(screen)) return;
  selected = &gameObject();
  isTouchDown = true;
  if (disabled) return;
  Selected();
  if (TouchBegin_Click_Event.size() > 0) {
    Log::write("Sending TouchBegin_Click_Event");
    TouchBegin_Click_Event.invoke(&gameObject());
  }
  pressedLook();
}

// A hit on some other object does nothing; the drag event is for a pointer with nothing under it.
void DialogButton::pressMoved(Vec2 screen) {
  const GameObject* hit = hitAt(screen);
  if (hit == &gameObject())
    overButtonWhileHeld();
  else if (!hit)
    dragOff();
}

void DialogButton::overButtonWhileHeld() {
  if (isTouchDown) {
    Selected();
    pressedLook();
  } else {
    releasedLook();
  }
}

// Lifting the pointer away from the button restores its look but raises no click.
void DialogButton::pressEnded(Vec2 screen) {
  if (isTouchDown) {
    isTouchDown = false;
    if (!disabled) {
      releasedLook();
      Normal();
    }
  }
  // The click is raised for a disabled button too.
  if (selfHit(screen)) {
    raise(TouchDown_Click_Event, gameObject());
    raise(TouchCancel_Click_Event, gameObject());
  }
  // Ends the press, so later moves and releases are ignored until a new one begins on the button.
  selected.reset();
}

// Can be raised many times in one press, on each mouse frame or touch move that hits nothing.
void DialogButton::dragOff() { raise(TouchDrag_Click_Event, gameObject()); }

void DialogButton::pressedLook() {
  GameObject& go = gameObject();
  // The target is worked out from the stored px and py, not the current scale, so repeated calls
  // during a hold do not shrink the button further: a px of 1 with an offsetX of 0.1 always aims
  // at 0.9.
  Tween::scaleTo(&go, Vec3(px - offsetX, py - offsetY, go.localScale().z), kLookTime, Ease::ElasticOut);
}

void DialogButton::releasedLook() {
  GameObject& go = gameObject();
  Tween::scaleTo(&go, Vec3(px, py, go.localScale().z), kLookTime, Ease::ElasticOut);
}

DC_REGISTER(DialogButton, c) {
  c.field("texture1", &DialogButton::texture1)
      .field("texture2", &DialogButton::texture2)
      .field("isTouchDown", &DialogButton::isTouchDown)
      .field("hasTexture", &DialogButton::hasTexture)
      .field("isActive", &DialogButton::isActive)
      .field("disabled", &DialogButton::disabled)
      .field("render", &DialogButton::render)
      .field("cam", &DialogButton::cam)
      .field("selected", &DialogButton::selected)
      .field("oldPosition", &DialogButton::oldPosition)
      .field("oldScale", &DialogButton::oldScale)
      .field("px", &DialogButton::px)
      .field("py", &DialogButton::py)
      .field("offsetX", &DialogButton::offsetX)
      .field("offsetY", &DialogButton::offsetY)
      .field("Tagging", &DialogButton::Tagging)
      .field("MultiresPosition", &DialogButton::MultiresPosition)
      .field("MultiresScale", &DialogButton::MultiresScale)
      .field("DefaultScreenHeight", &DialogButton::DefaultScreenHeight)
      .field("DefaultScreenWidth", &DialogButton::DefaultScreenWidth)
      .field("maintainAspectRation", &DialogButton::maintainAspectRation)
      .method("Reset", &DialogButton::Reset)
      .method("SetActive", &DialogButton::SetActive)
      .method("GetActive", &DialogButton::GetActive)
      .method("SetDisable", &DialogButton::SetDisable)
      .method("isDisabled", &DialogButton::isDisabled)
      .method("Normal", &DialogButton::Normal)
      .method("Selected", &DialogButton::Selected);
}

}  // namespace dc
