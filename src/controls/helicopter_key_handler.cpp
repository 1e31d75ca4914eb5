/*
 * Turns each list of pressed controls into engine force, turning torque and a movement request.
 * start finds the controller and the panel and subscribes; from then on every KeyPressed event
 * runs one step of OnKeyPressed. In the button modes that step builds one term per axis and adds
 * it to the request, while in tilt mode the device's acceleration takes the term's place.
 */
#include "controls/helicopter_key_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/bodies/rigidbody.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/services/input.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

// The term that eases a request back to 0 by one step.
float drift(float request, float step) { return request > 0 ? -step : request < 0 ? step : 0; }

Vec2 clampRequest(Vec2 r) { return glm::clamp(r, Vec2(-1), Vec2(1)); }

}  // namespace

void HelicopterKeyHandler::start() {
  if (!controller) controller = getComponent<HelicopterController>();
  if (!controlPanel) controlPanel = GameObject::findObjectOfType<ControlPanel>();
  if (ControlPanel* panel = controlPanel.get())
    panel->KeyPressed.subscribe(this, [this](const std::vector<PressedKeyCode>& codes) { OnKeyPressed(codes); });
}

void HelicopterKeyHandler::OnKeyPressed(const std::vector<PressedKeyCode>& codes) {
  HelicopterController* heli = controller.get();
  if (!heli) return;
  const float step = Time::fixedDeltaTime();
  // Each axis starts with its drift toward 0, and a pressed direction replaces it. With a step of
  // 0.02, a request of 0.5 and no press falls to 0.48; a press of right raises it to 0.52. Of two
  // opposite presses, the later one in the list wins.
  Vec2 term(drift(heli->moveRequest.x, step), drift(heli->moveRequest.y, step));
  for (const PressedKeyCode code : codes) {
    if (code == PressedKeyCode::SpeedUpPressed) {
      heli->setEngineForce(std::min(heli->engineForce() + kSpeedUpStep, HelicopterController::kMaxEngineForce));
      continue;
    }
    if (code == PressedKeyCode::SpeedDownPressed) {
      heli->setEngineForce(std::max(heli->engineForce() - kSpeedDownStep, 0.0f));
      continue;
    }
    // The engine codes are handled above this check, so the force can be built up for take-off. On
    // the ground the other presses are dropped and the request only drifts.
    if (heli->isOnGround()) continue;
    switch (code) {
      case PressedKeyCode::ForwardPressed:
        term.y = step;
        break;
      case PressedKeyCode::BackPressed:
        term.y = -step;
        break;
      case PressedKeyCode::RightPressed:
        term.x = step;
        break;
      case PressedKeyCode::LeftPressed:
        term.x = -step;
        break;
      case PressedKeyCode::TurnRightPressed:
      case PressedKeyCode::TurnLeftPressed:
        if (Rigidbody* body = heli->rigidbody()) {
          const float sign = code == PressedKeyCode::TurnRightPressed ? 1.0f : -1.0f;
          // The stronger the forward or backward request, the weaker the turn: a full request of 1
          // takes 1 off turnForcePercent.
          const float torque = sign * (heli->turnForcePercent - std::abs(heli->moveRequest.y)) * body->mass();
          body->addRelativeTorque(Vec3(0, torque, 0));
        }
        break;
      default:
        break;
    }
  }

  // In any other mode the request stays as it was, without even the drift; engine and turn presses
  // have already taken effect.
  const std::string& mode = GameConstants::controls;
  if (mode == ids::controls::Tilt)
    steerByTilt(*heli);
  else if (mode == ids::controls::Steering || mode == ids::controls::Arrow)
    heli->moveRequest = clampRequest(heli->moveRequest + term);
}

// Tilt mode: the device's tilt is the request; held flat, the helicopter
// stops asking to move at once.
void HelicopterKeyHandler::steerByTilt(HelicopterController& heli) const {
  const Vec3 a = Input::acceleration();
  // One axis beyond the dead zone is enough to add both: a tilt of (0.2, 0.05) adds 0.05 to y too.
  if (std::abs(a.x) > kTiltDeadZone || std::abs(a.y) > kTiltDeadZone)
    heli.moveRequest += Vec2(a.x, a.y);
  else
    heli.moveRequest = Vec2(0);
  heli.moveRequest = clampRequest(heli.moveRequest);
}

DC_REGISTER(HelicopterKeyHandler, c) {
  c.field("controller", &HelicopterKeyHandler::controller).field("controlPanel", &HelicopterKeyHandler::controlPanel);
}

}  // namespace dc
