#include "autoplay/heli_pilot.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "autoplay/road_graph.h"
#include "controls/control_panel.h"
#include "controls/helicopter_key_handler.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/services/input.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/helicopter_controller.h"
#include "platform/vehicles/virtual_joystick.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::driver {

namespace {

constexpr float kGravity = 9.81f;
// Stick positions past the control panel's thresholds (0.6 sideways, 0.5
// forward, 0.2 for the engine), inside the unit circle together.
constexpr float kMovePush = 0.7f;
constexpr float kEnginePush = 0.5f;
constexpr float kHoldGain = 0.4f;  // m/s wanted per metre off the spot held over

float signedAngle(Vec2 from, Vec2 to) { return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)); }

}  // namespace

// ---- a finger on a stick ----------------------------------------------------------------------------

// The inverse of the stick's own reading: its centre plus the value times
// its radius on screen.
Vec2 StickFinger::screenPoint(Vec2 value) const {
  Vec2 centre(0);
  float scale = 1;
  if (const auto* rect = stick_->gameObject().getComponent<RectTransform>()) {
    const auto corners = rect->worldCorners();
    centre = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
    if (const Canvas* canvas = rect->canvas()) scale = canvas->scaleFactor();
  }
  return centre + value * (stick_->radius * scale);
}

bool StickFinger::live() const { return stick_ && stick_->enabled() && stick_->gameObject().activeInHierarchy(); }

void StickFinger::set(Vec2 value) {
  if (!stick_ || value == value_) return;
  value_ = value;
  if (value == Vec2(0)) {
    if (down_) stick_->onPointerUp(screenPoint(value));
    down_ = false;
  } else if (!down_) {
    stick_->onPointerDown(screenPoint(value));
    down_ = true;
  } else {
    stick_->onDrag(screenPoint(value));
  }
}

// ---- a finger on a key's button ------------------------------------------------------------------

void KeyFinger::hold(bool down) {
  if (!input_ || down == held_) return;
  held_ = down;
  if (down)
    input_->queueKeyDown(key_, true);
  else
    input_->queueKeyUp(key_);
}

// ---- the pilot ----------------------------------------------------------------------------------

HeliPilot::HeliPilot(GameObject& helicopter, InputState& input, HeliPilotSettings settings)
    : settings_(settings), alive_(&helicopter) {
  VirtualJoystick *moveStick = nullptr, *engineStick = nullptr;
  ControlPanel* panel = nullptr;
  helicopter.forEach([&](GameObject& o) {
    if (!heli_) heli_ = o.getComponent<HelicopterController>();
    if (!panel) panel = o.getComponent<ControlPanel>();
    if (auto* stick = o.getComponent<VirtualJoystick>()) {
      if (stick->verticalAxis == "Vertical") moveStick = stick;
      if (stick->verticalAxis == "V1") engineStick = stick;
    }
  });
  body_ = heli_ ? heli_->rigidbody() : nullptr;
  if (!heli_ || !body_ || !panel)
    throw std::invalid_argument(
        fmt::format("{}: a helicopter needs a HelicopterController with a body and a ControlPanel", helicopter.path()));
  move_ = StickFinger(moveStick);
  engine_ = StickFinger(engineStick);
  speedUp_ = KeyFinger(input, panel->SpeedUp);
  speedDown_ = KeyFinger(input, panel->SpeedDown);
  forward_ = KeyFinger(input, panel->Forward);
  back_ = KeyFinger(input, panel->Back);
  left_ = KeyFinger(input, panel->Left);
  right_ = KeyFinger(input, panel->Right);
  turnLeft_ = KeyFinger(input, panel->TurnLeft);
  turnRight_ = KeyFinger(input, panel->TurnRight);
  last_ = ground(position());
}

Vec3 HeliPilot::position() const { return heli_->gameObject().position(); }

void HeliPilot::flyTo(Vec3 goal) {
  const std::string& mode = GameConstants::controls;
  if (mode != ids::controls::Steering && mode != ids::controls::Arrow)
    throw std::logic_error(
        fmt::format("{}: with controls \"{}\" the helicopter's moves do not come from its sticks or keys",
                    heli_->gameObject().path(), mode));
  chooseControls();
  goal_ = goal;
  touchedDown_ = false;
  holdAt_ = ground(position());
  state_ = HeliState::Climbing;
}

void HeliPilot::land() {
  chooseControls();
  holdAt_ = ground(position());
  state_ = HeliState::Landing;
}

void HeliPilot::tick(float) {
  if (!alive_) return;
  const Vec2 here = ground(position());
  if (state_ != HeliState::Idle) flown_ += glm::distance(here, last_);
  last_ = here;
  advance();
  if (state_ == HeliState::Idle) return;
  if (state_ == HeliState::Landed || touchedDown_) {
    // On the ground: everything let go but the engine, turned down to nothing.
    pushMove(Vec2(0));
    pushEngine(heli_->engineForce() > 0 ? -1 : 0);
    turnLeft_.hold(false);
    turnRight_.hold(false);
    return;
  }
  workEngine(wantedClimb());
  workMoves(wantedVelocity());
  workYaw();
}

// The next stage once this one's end is reached.
void HeliPilot::advance() {
  const Vec3 p = position();
  const Vec2 off = ground(goal_) - ground(p);
  const float speed = glm::length(body_->velocity());
  switch (state_) {
    case HeliState::Climbing:
      if (p.y >= settings_.cruiseHeight - 2) state_ = HeliState::Cruising;
      break;
    case HeliState::Cruising:
      if (glm::length(off) < settings_.arriveWithin && speed < 1) state_ = HeliState::Descending;
      break;
    case HeliState::Descending:
      if (std::abs(p.y - (goal_.y + settings_.hoverHeight)) < 0.3f && speed < 0.3f &&
          glm::length(off) < settings_.arriveWithin)
        state_ = HeliState::Hovering;
      break;
    case HeliState::Landing:
      if (heli_->isOnGround() && speed < 0.2f) touchedDown_ = true;
      if (touchedDown_ && heli_->engineForce() == 0) {
        state_ = HeliState::Landed;
        touchedDown_ = false;
      }
      break;
    default:
      break;
  }
}

// Metres a second up (negative down) toward the stage's height.
float HeliPilot::wantedClimb() const {
  const float y = position().y;
  switch (state_) {
    case HeliState::Climbing:
    case HeliState::Cruising:
      return std::clamp(0.5f * (settings_.cruiseHeight - y), -settings_.descentRate, settings_.climbRate);
    case HeliState::Descending:
    case HeliState::Hovering:
      return std::clamp(0.5f * (goal_.y + settings_.hoverHeight - y), -settings_.descentRate, settings_.climbRate);
    case HeliState::Landing:
      return -settings_.landingRate;
    default:
      return 0;
  }
}

// Metres a second over the ground: toward the goal when cruising (slowing
// to stop over it), else holding over a spot.
Vec2 HeliPilot::wantedVelocity() const {
  const Vec2 here = ground(position());
  if (state_ == HeliState::Cruising) {
    const Vec2 off = ground(goal_) - here;
    const float d = glm::length(off);
    if (d < 1e-3f) return Vec2(0);
    const float v = std::min({settings_.cruiseSpeed, std::sqrt(2 * settings_.accel * d), kHoldGain * 2 * d});
    return off / d * v;
  }
  const Vec2 spot = state_ == HeliState::Climbing || state_ == HeliState::Landing ? holdAt_ : ground(goal_);
  const Vec2 off = spot - here;
  const float d = glm::length(off);
  return d > 3 / kHoldGain ? off / d * 3.0f : off * kHoldGain;
}

// The engine force that gives the wanted climb, reached by pushing the
// right stick up or down a step at a time.
void HeliPilot::workEngine(float climb) {
  const float vy = body_->velocity().y;
  const float lean = std::max(heli_->gameObject().up().y, 0.5f);
  const float accel = 1.5f * (climb - vy) + heli_->drag * vy;
  const float wanted = heli_->hoverEngineForce * (kGravity + accel) / (kGravity * lean);
  const float force = heli_->engineForce();
  float push = 0;
  if (force < wanted - 0.5f * HelicopterKeyHandler::kSpeedUpStep) push = 1;
  if (force > wanted + 0.5f * HelicopterKeyHandler::kSpeedDownStep) push = -1;
  pushEngine(push);
}

// The move request that gives the wanted velocity, reached by pushing the
// left stick past its thresholds (each push moves the request a step).
void HeliPilot::workMoves(Vec2 velocity) {
  Vec2 ahead = ground(heli_->gameObject().forward());
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec2(0, 1);
  const Vec2 right = rightOf(ahead);
  const Vec2 v = ground(body_->velocity());
  const Vec2 error = velocity - v;
  // Drive per unit of request: the thrust plus what the tilt adds of the lift.
  const float tilt = std::sin(glm::radians(heli_->tiltAngle)) * kGravity;
  const float forward = heli_->forwardForce + tilt, sideways = heli_->sidewaysForce + tilt;
  const Vec2 wanted =
      glm::clamp(Vec2((0.8f * glm::dot(error, right) + heli_->drag * glm::dot(velocity, right)) / sideways,
                      (0.8f * glm::dot(error, ahead) + heli_->drag * glm::dot(velocity, ahead)) / forward),
                 Vec2(-1), Vec2(1));
  const Vec2 request = heli_->moveRequest;
  const auto push = [](float want, float have) {
    constexpr float kDeadBand = 0.02f;
    return want > have + kDeadBand ? 1.0f : want < have - kDeadBand ? -1.0f : 0.0f;
  };
  pushMove(heli_->isOnGround() ? Vec2(0) : Vec2(push(wanted.x, request.x), push(wanted.y, request.y)));
}

// Cruising far from the goal it turns to face it; otherwise it stops turning.
void HeliPilot::workYaw() {
  const float yawRate = body_->angularVelocity().y;  // positive turns right
  float toRight = 0;
  const Vec2 off = ground(goal_) - ground(position());
  if (state_ == HeliState::Cruising && glm::length(off) > 20) {
    Vec2 ahead = ground(heli_->gameObject().forward());
    if (glm::length(ahead) > 1e-4f) toRight = -signedAngle(ahead, off);
  }
  const float u = toRight - 1.5f * yawRate;
  const bool airborne = !heli_->isOnGround();
  turnRight_.hold(airborne && u > 0.05f);
  turnLeft_.hold(airborne && u < -0.05f);
}

// Keys when the move stick is not there to push (or the arrows are the
// chosen controls), else the sticks; whatever the other way held is let go.
void HeliPilot::chooseControls() {
  const bool keys = GameConstants::controls == ids::controls::Arrow || !move_.live() || !engine_.live();
  if (keys != byKeys_) letGo();
  byKeys_ = keys;
}

void HeliPilot::letGo() {
  move_.set(Vec2(0));
  engine_.set(Vec2(0));
  releaseKeys();
}

void HeliPilot::releaseKeys() {
  for (KeyFinger* key : {&speedUp_, &speedDown_, &forward_, &back_, &left_, &right_, &turnLeft_, &turnRight_})
    key->hold(false);
}

void HeliPilot::pushMove(Vec2 push) {
  if (!byKeys_) {
    move_.set(push * kMovePush);
    return;
  }
  right_.hold(push.x > 0);
  left_.hold(push.x < 0);
  forward_.hold(push.y > 0);
  back_.hold(push.y < 0);
}

void HeliPilot::pushEngine(float push) {
  if (!byKeys_) {
    engine_.set(Vec2(0, push * kEnginePush));
    return;
  }
  speedUp_.hold(push > 0);
  speedDown_.hold(push < 0);
}

}  // namespace dc::driver
