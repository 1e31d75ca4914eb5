#pragma once
// Flies the helicopter through its own controls, as fingers would. With
// the sticks shown (`controls` "Steering") it uses the left on-screen stick
// (moves: the control panel reads it past its thresholds) and the right
// stick's vertical axis (engine force up and down); with "Arrow", or with
// the move stick hidden, it holds the control panel's keys instead
// (forward, back, left, right, speed up and down). Yaw always comes from
// the panel's turn keys. It reads the flight state back (height, velocity,
// engine force, on the ground) and never moves the helicopter. With the
// tilt the key handler takes the moves from the device, so it refuses.
#include <string>
#include <utility>

#include "autoplay/drive_loop.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {
class GameObject;
class HelicopterController;
class InputState;
class Rigidbody;
class VirtualJoystick;
}  // namespace dc

namespace dc::driver {

struct HeliPilotSettings {
  float cruiseHeight = 60;    // m over the ground's level (y = 0)
  float cruiseSpeed = 12;     // m/s
  float accel = 1.2f;         // m/s^2: how early it slows for the goal
  float climbRate = 4;        // m/s
  float descentRate = 3;      // m/s
  float landingRate = 1;      // m/s in the last metres
  float hoverHeight = 3;      // m over the goal where it hovers
  float arriveWithin = 1.5f;  // m over the ground from the goal that counts as over it
};

enum class HeliState { Idle, Climbing, Cruising, Descending, Hovering, Landing, Landed };

// A finger on an on-screen stick: its value set through the stick's pointer
// interface, at the screen point that gives it.
class StickFinger {
 public:
  explicit StickFinger(VirtualJoystick* stick = nullptr) : stick_(stick) {}
  void set(Vec2 value);  // (0, 0) lifts the finger
  Vec2 value() const { return value_; }
  bool live() const;  // shown and enabled: the panel reads it

 private:
  Vec2 screenPoint(Vec2 value) const;

  VirtualJoystick* stick_;
  Vec2 value_{0};
  bool down_ = false;
};

// A finger on an on-screen button that stands for one of the panel's keys:
// the key is held while the finger is down.
class KeyFinger {
 public:
  KeyFinger() = default;
  KeyFinger(InputState& input, std::string key) : input_(&input), key_(std::move(key)) {}
  void hold(bool down);
  bool held() const { return held_; }

 private:
  InputState* input_ = nullptr;
  std::string key_;
  bool held_ = false;
};

class HeliPilot final : public Autopilot {
 public:
  // `helicopter` is the prefab's root (the flight model, the sticks and the
  // control panel below it); keys go through `input`.
  HeliPilot(GameObject& helicopter, InputState& input, HeliPilotSettings settings = {});

  // Takes off, climbs to the cruise height, flies over `goal`, comes down and
  // hovers `hoverHeight` over it, holding still there. Refuses
  // (std::logic_error) when `controls` is neither "Steering" nor "Arrow".
  void flyTo(Vec3 goal);
  // From where it is, straight down onto what is below; landed once the
  // engine is down to nothing.
  void land();
  // Lifts every finger (sticks and keys); the next tick puts them back.
  void letGo();
  // Lifts the fingers off the panel's keys only: the input state outlives
  // the helicopter, and a key left held would stay held for the next pilot.
  // Needs the engine whose input the keys went to; the helicopter may be gone.
  void releaseKeys();

  void tick(float dt) override;

  HeliState state() const { return state_; }
  bool hovering() const { return state_ == HeliState::Hovering; }
  bool landed() const { return state_ == HeliState::Landed; }
  Vec3 position() const;
  float height() const { return position().y; }
  HelicopterController& controller() const { return *heli_; }
  bool flyingByKeys() const { return byKeys_; }
  float distanceFlown() const { return flown_; }  // metres over the ground since first told to fly

 private:
  float wantedClimb() const;
  Vec2 wantedVelocity() const;
  void workEngine(float climb);
  void workMoves(Vec2 velocity);
  void workYaw();
  void chooseControls();
  // Each axis -1, 0 or 1: the stick pushed past its threshold that way, or the key held.
  void pushMove(Vec2 push);
  void pushEngine(float push);
  void advance();

  HeliPilotSettings settings_;
  HelicopterController* heli_ = nullptr;
  Ref<GameObject> alive_;  // empty once the helicopter is gone with its scene: ticks do nothing then
  Rigidbody* body_ = nullptr;
  StickFinger move_, engine_;
  KeyFinger speedUp_, speedDown_, forward_, back_, left_, right_, turnLeft_, turnRight_;
  bool byKeys_ = false;

  HeliState state_ = HeliState::Idle;
  Vec3 goal_{0};
  Vec2 holdAt_{0};            // where it stays over while climbing
  bool touchedDown_ = false;  // landing: on the ground, the engine going down
  Vec2 last_{0};              // where the last tick found it, over the ground
  float flown_ = 0;
};

}  // namespace dc::driver
