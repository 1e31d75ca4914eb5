/*
 * Turns SDL events into calls on an input sink. handle() passes mouse, key and back-button events
 * on at once, but only records the movement keys, stick and jump button. flush() combines that
 * recorded state into axes and a tilt and sends what has changed, so it has to run after a batch
 * of events for movement to take effect. Mouse positions go through toScreen(), which relies on
 * the sizes last given to setSizes().
 */
#include "platform/desktop/live_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/services/input.h"
#include "platform/services/key_names.h"

namespace dc {

namespace {

constexpr std::string_view kBackKey = keys::kBack;
constexpr int kFirstFinger = 0, kSecondFinger = 1;
// Gamepad sticks rest within this of the centre.
constexpr float kStickDeadZone = 0.15f;

// Maps a raw stick reading to -1..1. The range is lopsided: -32768 / 32767 falls just below -1,
// hence the max. A reading of 3000 is about 0.09 and becomes 0, while 16384 stays about 0.5;
// values past the dead zone are not rescaled.
float stickValue(Sint16 raw) {
  const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

// Opposite keys held together cancel out to 0.
float along(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

LiveInput::LiveInput(InputSink& input, bool desktop) : input_(input), desktop_(desktop) {
  input_.setMouseMirrorsTouches(!desktop_);
}

LiveInput::~LiveInput() {
  if (pad_) SDL_GameControllerClose(pad_);
  input_.setMouseMirrorsTouches(false);
}

void LiveInput::setSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight) noexcept {
  // A window size of zero gives a scale of 1 rather than a division by zero.
  scaleX_ = windowWidth > 0 ? static_cast<float>(screenWidth) / static_cast<float>(windowWidth) : 1.0f;
  scaleY_ = windowHeight > 0 ? static_cast<float>(screenHeight) / static_cast<float>(windowHeight) : 1.0f;
  screenHeight_ = screenHeight;
}

// Scales window units to screen pixels and turns y to run upwards. With an 800x600 window and a
// 1600x1200 screen, (100, 50) becomes (200, 1100).
Vec2 LiveInput::toScreen(int x, int y) const noexcept {
  return Vec2(static_cast<float>(x) * scaleX_, static_cast<float>(screenHeight_) - static_cast<float>(y) * scaleY_);
}

// Returns an empty string for a key that keys::isKnown() does not accept, and key() then queues
// nothing for it. Escape, Backspace and the system back key share one name.
std::string LiveInput::keyName(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) return std::string(kBackKey);
  std::string name = SDL_GetKeyName(key);
  // tolower needs a value in unsigned char's range, and the bytes of a non-ASCII key name may be
  // negative as char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return keys::isKnown(name) ? name : std::string();
}

int LiveInput::heldSlot(SDL_Keycode key) noexcept {
  switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
      return kLeft;
    case SDLK_RIGHT:
    case SDLK_d:
      return kRight;
    case SDLK_UP:
    case SDLK_w:
      return kUp;
    case SDLK_DOWN:
    case SDLK_s:
      return kDown;
    case SDLK_SPACE:
      return kJump;
    case SDLK_j:
      return kTiltLeft;
    case SDLK_l:
      return kTiltRight;
    case SDLK_i:
      return kTiltForward;
    case SDLK_k:
      return kTiltBack;
    default:
      return -1;
  }
}

void LiveInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(e.button);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(e.motion);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = stickValue(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -stickValue(e.caxis.value);  // SDL's y points down
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton);
      break;
    case SDL_WINDOWEVENT:
      // Keys and buttons held as the window loses focus would never come up.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The next flush() then takes the keys' share out of the axes, jump and tilt.
        held_.fill(false);
        keysDown_.clear();
      }
      break;
    default:
      break;
  }
}

void LiveInput::mouseButton(const SDL_MouseButtonEvent& e) {
  // SDL marks the mouse events it makes out of touches with this id; only those of a real mouse go
  // further.
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  const Vec2 p = toScreen(e.x, e.y);
  const int button = e.button == SDL_BUTTON_LEFT     ? 0
                     : e.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
  if (button < 0) return;
  input_.queueMouse(button, down, p);
  // Off the desktop the left and right buttons also act as two fingers; the middle one has no
  // finger.
  if (desktop_ || button == 2) return;
  input_.queueTouch(button == 0 ? kFirstFinger : kSecondFinger, down ? TouchPhase::Began : TouchPhase::Ended, p);
}

void LiveInput::mouseMotion(const SDL_MouseMotionEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const Vec2 p = toScreen(e.x, e.y);
  input_.queueMouseMove(p);
  if (desktop_) return;
  // The state mask tells which buttons are down during the motion, so hovering moves no finger,
  // and holding both moves both to the same point.
  if (e.state & SDL_BUTTON_LMASK) input_.queueTouch(kFirstFinger, TouchPhase::Moved, p);
  if (e.state & SDL_BUTTON_RMASK) input_.queueTouch(kSecondFinger, TouchPhase::Moved, p);
}

void LiveInput::key(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  if (const int slot = heldSlot(e.keysym.sym); slot >= 0) held_[static_cast<std::size_t>(slot)] = down;
  // Removing the key before adding it keeps it in the list at most once. This comes before the
  // name check, so isHeld() also answers for keys without a known name.
  std::erase(keysDown_, e.keysym.sym);
  if (down) keysDown_.push_back(e.keysym.sym);
  std::string name = keyName(e.keysym.sym);
  if (name.empty()) return;
  if (down)
    input_.queueKeyDown(std::move(name), /*hold=*/true);
  else
    input_.queueKeyUp(std::move(name));
}

bool LiveInput::isHeld(SDL_Keycode key) const noexcept {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void LiveInput::padButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_A:
      // Kept apart from the space key's slot, so letting go of one does not end a jump the other
      // still holds.
      padJump_ = down;
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      if (down)
        input_.queueKeyDown(std::string(kBackKey), /*hold=*/true);
      else
        input_.queueKeyUp(std::string(kBackKey));
      break;
    default:
      break;
  }
}

void LiveInput::openPad(int deviceIndex) {
  // One controller is used at a time; others added while it is open are ignored.
  if (pad_ || !SDL_IsGameController(deviceIndex)) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
}

void LiveInput::closePad(SDL_JoystickID id) {
  // The removal event carries an instance id, unlike the device index given on adding, so the open
  // controller is compared by its instance id.
  if (!pad_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) != id) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  // A removed controller cannot report its stick as centred or its button as up, so both are
  // cleared here.
  stick_ = Vec2(0);
  padJump_ = false;
}

void LiveInput::flush() {
  const Vec2 keys(along(held_[kLeft], held_[kRight]), along(held_[kDown], held_[kUp]));
  // Keys and stick add up within -1..1: the right key with the stick at 0.5 gives 1, the left key
  // with it gives -0.5.
  const Vec2 axes = glm::clamp(keys + stick_, Vec2(-1), Vec2(1));
  if (axes.x != axes_.x) input_.setAxis("Horizontal", axes.x);
  if (axes.y != axes_.y) input_.setAxis("Vertical", axes.y);
  axes_ = axes;
  const float jump = held_[kJump] || padJump_ ? 1.0f : 0.0f;
  if (jump != jump_) input_.setAxis("Jump", jump);
  jump_ = jump;

  // The device's acceleration: gravity, tipped sideways (x) and forward (y)
  // by the tilt; lying flat it is (0, 0, -1).
  const Vec2 tiltKeys(along(held_[kTiltLeft], held_[kTiltRight]), along(held_[kTiltBack], held_[kTiltForward]));
  const Vec2 tilt = glm::clamp(tiltKeys + stick_, Vec2(-1), Vec2(1));
  // z makes up the rest of a unit vector: a tilt of (0.6, 0) gives z = -0.8. At (1, 1) the squared
  // length of 2 is cut to 1, so z is 0 and the root never sees a negative number.
  if (tilt != tilt_) {
    const float z = -std::sqrt(std::max(0.0f, 1.0f - std::min(1.0f, glm::dot(tilt, tilt))));
    input_.setAcceleration(Vec3(tilt.x, tilt.y, z));
  }
  tilt_ = tilt;
}

}  // namespace dc
