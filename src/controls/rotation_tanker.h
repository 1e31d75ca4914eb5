#pragma once
// The steering wheel of the tanker-type trucks: its turn divided by the
// drive script's divider is the front wheels' angle. The truck it steers
// depends on the saved level.
#include "controls/drive_script_oil_t_anker.h"
#include "controls/steering_dial.h"

namespace dc {

class Rotation_Tanker : public SteeringDial {
 public:
  static constexpr float kTop = 350;   // design pixels
  static constexpr float kGrow = 110;  // design pixels added to the picture's size

  Ref<DriveScript_OilTAnker> driveScript;
  Ref<GameObject> hudScript;  // kept for the scene; not used
  Ref<GameObject> Truck;      // the truck of the other levels
  Ref<GameObject> Truck_Oil;  // levels 1, 3 and 10
  Ref<GameObject> Truck_Car;  // levels 4, 6 and 8

  void start() override;

 protected:
  void applySteering() override;
  const GuiPicture& face() const override { return touchRectTexture; }
  bool keyboardHoldsWheel() const override { return false; }

 private:
  GameObject* vehicleForLevel(int level) const;
};

}  // namespace dc
