#pragma once
// The helicopter's key handler: turns the pressed controls of the control
// panel into the flight requests of the helicopter controller, by the
// chosen steering input (`controls`). Subscribed to ControlPanel::KeyPressed
// when created.
#include <vector>

#include "controls/control_panel.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicles/helicopter_controller.h"

namespace dc {

class HelicopterKeyHandler : public Component {
 public:
  static constexpr float kSpeedUpStep = 0.15f;  // engine force a step
  static constexpr float kSpeedDownStep = 0.14f;
  static constexpr float kTiltDeadZone = 0.13f;  // device acceleration ignored within this

  Ref<HelicopterController> controller;  // scene, else the one on this object
  Ref<ControlPanel> controlPanel;        // scene, else the first in the scene

  void start() override;

  void OnKeyPressed(const std::vector<PressedKeyCode>& codes);

 private:
  void steerByTilt(HelicopterController& heli) const;
};

}  // namespace dc
