#pragma once
// The keyboard on the touch controls. In the window on the device platform a
// held drive key presses the on-screen control of the vehicle being driven
// the way a finger does: a touch of its own (finger ids from kFirstFinger,
// clear of the mouse's and a timeline's) goes down on the control when the
// key goes down and comes up when it is released, so the control's handlers
// hear the same pointer down and up as from a touch, and real touches go on
// beside it. Which control a key presses is a fixed map of object names per
// HUD (hud_keys.cpp; README and docs/architecture.md list it); a control is
// pressed only while it is shown, on top where the touch lands and, for a
// button, interactable. Pedals and buttons are held where they are; a
// steering wheel or dial is grabbed at the top of its rim and turned round
// it while Left or Right is held; a stick is pushed towards the held
// arrows.
#include <array>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {
class Engine;
class GameObject;
class InputSink;
}  // namespace dc

namespace dc::cli {

enum class DriveKey : std::uint8_t { Gas, Brake, Left, Right, Handbrake, Camera, Gear };
inline constexpr int kDriveKeyCount = 7;

struct HudControl;  // one entry of the map

class HudKeys {
 public:
  static constexpr int kFirstFinger = 1 << 20;
  static constexpr int kMaxPresses = 8;
  static constexpr float kTurnRate = 360;  // degrees a second round a wheel's rim

  void setHeld(DriveKey key, bool held) noexcept;
  bool held(DriveKey key) const noexcept { return held_[index(key)]; }

  // Before each step of `dt` seconds: lifts the fingers whose keys came up,
  // moves the turning and pushing ones, and presses the controls of the keys
  // that went down. The touches go to `input` (the engine's input, or the
  // window's session in front of it); the controls are found in `engine`.
  void apply(Engine& engine, InputSink& input, float dt);

  // The object a key's finger holds pressed, if any (for tests).
  GameObject* pressing(DriveKey key) const noexcept;

 private:
  struct Press {
    const HudControl* control = nullptr;
    Ref<GameObject> target;
    int finger = 0;
    Vec2 centre{0};
    float radius = 0;
    float angle = 0;  // a turn: degrees clockwise from the top of the rim
    Vec2 at{0};       // where the finger is
    bool live = false;
  };

  static std::size_t index(DriveKey k) noexcept { return static_cast<std::size_t>(k); }
  bool wanted(const HudControl& c) const noexcept;
  bool wentDown(const HudControl& c) const noexcept;
  void follow(InputSink& input, Press& p, float dt);
  void pressNew(Engine& engine, InputSink& input);
  // Presses the control if it is shown and a finger is free; says whether it did.
  bool tryPress(Engine& engine, InputSink& input, const HudControl& c, GameObject& hud);
  bool pressed(const GameObject* target) const noexcept;
  int freeFinger() const noexcept;

  std::array<bool, kDriveKeyCount> held_{};
  std::array<bool, kDriveKeyCount> down_{};  // went down since the last apply
  std::array<Press, kMaxPresses> presses_{};
};

}  // namespace dc::cli
