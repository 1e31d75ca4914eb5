#pragma once
// The tachometer, gear indicator, boost bar and speedometer ("KM/H") of a
// car-controller vehicle, drawn over the game in immediate mode. The boost
// bar shows only while the boost is above 0.
#include <string>

#include "platform/core/component.h"

namespace dc {

class VehicleGUI : public Component {
 public:
  // What the gauges show.
  struct Readings {
    int gear = 0;  // 1.. forward, 0 neutral, -1 reverse
    float rpm = 0;
    float boost = 0;  // 0 .. 100
    float speed = 0;  // km/h
  };

  std::string arrow;           // needle picture
  std::string tachoMeter;      // dial picture
  std::string TachometerSkin;  // the gauges' text style set
  int gearst = 0;
  float thisAngle = -150;   // needle, degrees
  std::string shiftGUI;     // boost bar frame
  std::string barShiftGUI;  // boost bar fill

  // Reads the car controller on the same object and draws.
  void onGUI() override;
  // Draws the gauges for these readings into the running frame's GUI list.
  void drawGauges(const Readings& r);

  // 0 at 3500 rpm, -175 at rest, at most 90.
  static float needleAngle(float rpm);
};

}  // namespace dc
