#include "app/hud_keys.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "controls/dialog_button.h"
#include "controls/steering_dial.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/media/render.h"
#include "platform/services/input.h"
#include "platform/ui/ui.h"

namespace dc::cli {

// How a control is handled: held where it is, turned round its rim by Left
// and Right, or pushed by the four arrows.
enum class Gesture : std::uint8_t { Hold, Turn, Push };
// Where it is on screen: a UI widget's rectangle, a picture button in front
// of a HUD camera, or an immediate-mode steering dial's rectangle.
enum class Spot : std::uint8_t { Widget, Picture, Dial };

struct HudControl {
  std::string_view control;  // the control's path below the HUD's object ("" for itself)
  Gesture gesture;
  Spot spot;
  DriveKey key;             // a held control's key
  std::string_view camera;  // a picture button's camera, below the HUD's object
};

namespace {

using G = Gesture;
using S = Spot;
using K = DriveKey;

// The HUDs. A key presses every control of the HUD that is shown; the
// control sets of one HUD show one control a key at a time (arrows or
// wheel, brake or the tilt brake). The camera key is the exception: it
// presses only the first camera control shown, as two switchers over the
// same cameras would leave two of them on.
constexpr HudControl kGarbageTruck[] = {
    {"Hud/Canvas/Accelerator", G::Hold, S::Widget, K::Gas, {}},
    {"Hud/Canvas/Brake", G::Hold, S::Widget, K::Brake, {}},
    {"Hud/Canvas/TiltBrake", G::Hold, S::Widget, K::Brake, {}},
    {"Hud/Canvas/LeftArrow", G::Hold, S::Widget, K::Left, {}},
    {"Hud/Canvas/RightArrow", G::Hold, S::Widget, K::Right, {}},
    {"Hud/Canvas/Steering", G::Turn, S::Widget, K::Left, {}},
    {"Hud/Canvas/Handbrake", G::Hold, S::Widget, K::Handbrake, {}},
    {"Hud/HudRig/CameraButton", G::Hold, S::Picture, K::Camera, "Hud/HudRig/HudCamera"},
    // Free mode hides the picture button: its "Cab" button cycles the views.
    {"Hud/Canvas/CabView", G::Hold, S::Widget, K::Camera, {}},
};
// The arrows push the left stick; the control panel reads its own keys (W,
// S, A, D, Q, E, Space, C) by name.
constexpr HudControl kHelicopter[] = {{"Hud/LeftStick", G::Push, S::Widget, K::Gas, {}}};
// Pedals and the gear lever in front of the HUD camera, and the dial.
constexpr HudControl kTanker[] = {
    {"Hud/RacePedal", G::Hold, S::Picture, K::Gas, "Hud/Hud Camera"},
    {"Hud/BrakePedal", G::Hold, S::Picture, K::Brake, "Hud/Hud Camera"},
    {"Hud/GearLever", G::Hold, S::Picture, K::Gear, "Hud/Hud Camera"},
    {"Hud", G::Turn, S::Dial, K::Left, {}},
};
// The car-controller trucks (the car truck, the tow truck, the tug).
constexpr HudControl kCarTruck[] = {
    {"Hud/Accelerator", G::Hold, S::Widget, K::Gas, {}},
    {"Hud/Brake", G::Hold, S::Widget, K::Brake, {}},
    {"Hud", G::Turn, S::Dial, K::Left, {}},
};
// The drive-script truck: Down reverses, Space is its brake.
constexpr HudControl kDriveTruck[] = {
    {"Hud/Accelerator", G::Hold, S::Widget, K::Gas, {}}, {"Hud/Reverse", G::Hold, S::Widget, K::Brake, {}},
    {"Hud/Left", G::Hold, S::Widget, K::Left, {}},       {"Hud/Right", G::Hold, S::Widget, K::Right, {}},
    {"Hud/Brake", G::Hold, S::Widget, K::Handbrake, {}},
};
// The proving ground's steering arrows (the tanker and the car truck, "Arrow").
constexpr HudControl kSteerArrows[] = {
    {"Left", G::Hold, S::Widget, K::Left, {}},
    {"Right", G::Hold, S::Widget, K::Right, {}},
};

// The objects the HUDs hang from, by name.
struct Hud {
  std::string_view name;
  std::span<const HudControl> controls;
};
constexpr Hud kHuds[] = {
    {"DrumTruck", kGarbageTruck},  {"BucketTruck", kGarbageTruck},
    {"CraneTruck", kGarbageTruck}, {"Helicopter", kHelicopter},
    {"Tanker", kTanker},           {"CarTruck", kCarTruck},
    {"TowTruck", kCarTruck},       {"Tug", kCarTruck},
    {"DriveTruck", kDriveTruck},   {"SteerArrows", kSteerArrows},
};

float along(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

Vec2 onRim(Vec2 centre, float radius, float degrees) {
  const float a = glm::radians(degrees);
  return centre + radius * Vec2(std::sin(a), std::cos(a));
}

struct Place {
  Vec2 centre{0};
  float radius = 0;
};

// A UI widget: shown, interactable, and what a touch on it lands on.
bool placeWidget(Engine& engine, GameObject& go, Place& out) {
  if (!go.activeInHierarchy()) return false;
  const auto* rt = go.getComponent<RectTransform>();
  if (!rt) return false;
  if (const auto* b = go.getComponent<Button>(); b && !b->clickable()) return false;
  const auto c = rt->worldCorners();
  out.centre = (Vec2(c[0]) + Vec2(c[2])) * 0.5f;
  const Rect r = rt->rect();
  out.radius = 0.5f * std::min(r.width, r.height);
  return engine.ui().pressTarget(out.centre) == &go;
}

// A picture button: shown, switched on, and in front of its live camera.
bool placePicture(Engine& engine, GameObject& go, const GameObject* cameraObject, Place& out) {
  if (!go.activeInHierarchy() || !cameraObject) return false;
  const auto* cam = cameraObject->getComponent<Camera>();
  if (!cam || !cam->isActiveAndEnabled()) return false;
  if (const auto* b = go.getComponent<DialogButton>(); b && (!b->isActive || b->disabled)) return false;
  const Vec3 p = cam->worldToScreenPoint(go.position());
  out.centre = Vec2(p);
  const auto w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < w && p.y < h;
}

// A steering dial: live and not paused; its rectangle is y down.
bool placeDial(Engine& engine, GameObject& go, Place& out) {
  const auto* dial = go.getComponent<SteeringDial>();
  if (!dial || !dial->isActiveAndEnabled() || dial->isPaused) return false;
  const Rect& r = dial->steeringRect;
  const auto h = static_cast<float>(engine.screenHeight());
  out.centre = Vec2(r.x + r.width * 0.5f, h - r.y - r.height * 0.5f);
  out.radius = 0.4f * std::min(r.width, r.height);  // inside the picture and the dial's touch area
  return r.width > 0 && r.height > 0;
}

}  // namespace

void HudKeys::setHeld(DriveKey key, bool held) noexcept {
  const std::size_t i = index(key);
  if (held && !held_[i]) down_[i] = true;
  held_[i] = held;
}

bool HudKeys::wanted(const HudControl& c) const noexcept {
  switch (c.gesture) {
    case Gesture::Hold:
      return held_[index(c.key)];
    case Gesture::Turn:
      return held(K::Left) || held(K::Right);
    case Gesture::Push:
      return held(K::Gas) || held(K::Brake) || held(K::Left) || held(K::Right);
  }
  return false;
}

bool HudKeys::wentDown(const HudControl& c) const noexcept {
  switch (c.gesture) {
    case Gesture::Hold:
      return down_[index(c.key)];
    case Gesture::Turn:
      return down_[index(K::Left)] || down_[index(K::Right)];
    case Gesture::Push:
      return down_[index(K::Gas)] || down_[index(K::Brake)] || down_[index(K::Left)] || down_[index(K::Right)];
  }
  return false;
}

void HudKeys::apply(Engine& engine, InputSink& input, float dt) {
  for (Press& p : presses_)
    if (p.live) follow(input, p, dt);
  if (std::find(down_.begin(), down_.end(), true) != down_.end()) pressNew(engine, input);
  down_.fill(false);
}

// A finger already down: lifted once its keys are all up (also when its
// control has gone, so the touch ends), else turned or pushed.
void HudKeys::follow(InputSink& in, Press& p, float dt) {
  if (!wanted(*p.control)) {
    in.queueTouch(p.finger, TouchPhase::Ended, p.at);
    p = Press{};
    return;
  }
  Vec2 to = p.at;
  if (p.control->gesture == Gesture::Turn) {
    const float dir = along(held(K::Left), held(K::Right));
    if (dir == 0) return;
    p.angle += dir * kTurnRate * dt;
    to = onRim(p.centre, p.radius, p.angle);
  } else if (p.control->gesture == Gesture::Push) {
    // Twice the widget's half size: a stick stops its knob at its own reach.
    to = p.centre + 2 * p.radius * Vec2(along(held(K::Left), held(K::Right)), along(held(K::Brake), held(K::Gas)));
  }
  if (to == p.at) return;
  p.at = to;
  in.queueTouch(p.finger, TouchPhase::Moved, to);
}

void HudKeys::pressNew(Engine& engine, InputSink& input) {
  // A key press is rare: the scene is walked for the HUDs then, not each frame.
  engine.forEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (const Hud& hud : kHuds)
      if (hud.name == go.name()) {
        bool cameraPressed = false;
        for (const HudControl& c : hud.controls) {
          if (!wentDown(c) || (c.key == K::Camera && cameraPressed)) continue;
          const bool now = tryPress(engine, input, c, go);
          cameraPressed = cameraPressed || (now && c.key == K::Camera);
        }
      }
  });
}

bool HudKeys::tryPress(Engine& engine, InputSink& input, const HudControl& c, GameObject& hud) {
  GameObject* target = c.control.empty() ? &hud : hud.findChild(c.control);
  if (!target || pressed(target)) return false;
  const int slot = freeFinger();
  if (slot < 0) return false;
  Place place;
  bool shown = false;
  switch (c.spot) {
    case Spot::Widget:
      shown = placeWidget(engine, *target, place);
      break;
    case Spot::Picture:
      shown = placePicture(engine, *target, hud.findChild(c.camera), place);
      break;
    case Spot::Dial:
      shown = placeDial(engine, *target, place);
      break;
  }
  if (!shown) return false;
  Press& p = presses_[static_cast<std::size_t>(slot)];
  p = Press{&c, Ref<GameObject>(target), kFirstFinger + slot, place.centre, place.radius, 0, place.centre, true};
  if (c.gesture == Gesture::Turn) p.at = onRim(place.centre, place.radius, 0);
  input.queueTouch(p.finger, TouchPhase::Began, p.at);
  return true;
}

bool HudKeys::pressed(const GameObject* target) const noexcept {
  return std::any_of(presses_.begin(), presses_.end(),
                     [target](const Press& p) { return p.live && p.target.get() == target; });
}

int HudKeys::freeFinger() const noexcept {
  for (std::size_t i = 0; i < presses_.size(); ++i)
    if (!presses_[i].live) return static_cast<int>(i);
  return -1;
}

GameObject* HudKeys::pressing(DriveKey key) const noexcept {
  for (const Press& p : presses_) {
    if (!p.live) continue;
    const Gesture g = p.control->gesture;
    const bool mine = g == Gesture::Hold   ? p.control->key == key
                      : g == Gesture::Turn ? key == K::Left || key == K::Right
                                           : key == K::Gas || key == K::Brake || key == K::Left || key == K::Right;
    if (mine) return p.target.get();
  }
  return nullptr;
}

}  // namespace dc::cli
