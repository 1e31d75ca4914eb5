#include "controls/vehicle_gui.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "controls/utils1.h"
#include "platform/core/registration.h"
#include "platform/media/gui.h"
#include "platform/services/screen.h"
#include "platform/vehicles/car_controller.h"

namespace dc {

namespace {
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kHalfWhite{1, 1, 1, 0.5f};
const Vec4 kGreen{0, 1, 0, 1};
const Vec4 kRed{1, 0, 0, 1};
const Vec4 kHalfBlack{0, 0, 0, 0.5f};
constexpr float kMovingSpeed = 1;  // km/h: at or below it the gear shows "N"

// A whole number as text in a caller's buffer: no allocation per frame.
struct Digits {
  char buf[12];
  std::string_view text;
  explicit Digits(int v) {
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    text = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
  }
  Digits(const Digits&) = delete;  // the text points into this object
  Digits& operator=(const Digits&) = delete;
};

// Text sizes as shares of the screen's width: the speed, and the gear and
// the unit (13 and 20 pixels on a screen 1280 wide, 10 and 16 at 1024).
constexpr float kSmallText = 1.0f / 96, kSpeedText = 1.0f / 64;
int fontSize(float fractionOfWidth, float w) { return static_cast<int>(fractionOfWidth * w); }
}  // namespace

float VehicleGUI::needleAngle(float rpm) { return std::clamp(rpm / 20 - 175, -180.0f, 90.0f); }

void VehicleGUI::onGUI() {
  const CarController* car = getComponent<CarController>();
  if (!car) return;
  drawGauges(Readings{car->currentGear(), car->engineRpm(), car->boost(), car->speed()});
}

void VehicleGUI::drawGauges(const Readings& r) {
  gearst = r.gear;
  thisAngle = needleAngle(r.rpm);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());

  // The boost bar shows while there is boost to show: an empty frame under
  // the dial would be a dark box that says nothing.
  if (r.boost > 0) {
    GUI::setColor(kHalfWhite);
    GUI::drawTexture(Rect{0.50625f * w, 0.90625f * h, 0.15520833f * w, 0.0625f * h}, shiftGUI);
    GUI::setColor(kWhite);
    GUI::drawTexture(Rect{0.54375f * w, 0.93125f * h, Utils1::getX(r.boost), 0.03125f * h}, barShiftGUI);
  }
  GUI::setColor(kWhite);

  GUI::beginGroup(Rect{0.5625f * w, 0.75f * h, 0.41666663f * w, 0.46875f * h});
  const Rect dial{0.016666668f * w, 0.025f * h, 0.10416666f * w, 0.15625f * h};
  GUI::drawTexture(dial, tachoMeter);
  const Vec2 pivot(0.06875f * w, 0.103125f * h);
  GUI::rotateAroundPivot(thisAngle, pivot);
  GUI::drawTexture(dial, arrow);
  GUI::rotateAroundPivot(-thisAngle, pivot);  // back to the transform before the needle

  // The text below is in TachometerSkin's style; the draw list carries the
  // sizes and colours.
  GUI::setFontSize(fontSize(kSmallText, w));
  const Rect gearRect{0.07916667f * w, 0.125f * h, 0.020833336f * w, 0.03125f * h};
  if (gearst >= 1 && r.speed > kMovingSpeed) {
    GUI::setColor(kGreen);
    GUI::label(gearRect, Digits(gearst).text);
  } else if (r.speed > kMovingSpeed) {
    GUI::setColor(kRed);
    GUI::label(gearRect, "R");
  } else {
    GUI::label(gearRect, "N");
  }

  GUI::setFontSize(fontSize(kSpeedText, w));
  GUI::setColor(kHalfBlack);
  const Rect speedRect{0.055208337f * w, 0.0828125f * h, 0.10416666f * w, 0.046875f * h};
  GUI::label(speedRect, "000");  // the unlit digits
  GUI::setColor(Vec4(1, 1, 0, 1));
  // Whole km/h; anything not a number or past five digits is clamped first.
  const float speed = r.speed >= 0 ? std::min(r.speed, 99999.0f) : 0.0f;
  GUI::label(speedRect, Digits(static_cast<int>(speed)).text);

  GUI::setFontSize(fontSize(kSmallText, w));
  GUI::label(Rect{0.05729167f * w, 0.1046875f * h, 0.10416666f * w, 0.046875f * h}, "KM/H");
  GUI::endGroup();
}

DC_REGISTER(VehicleGUI, c) {
  c.field("arrow", &VehicleGUI::arrow)
      .field("tachoMeter", &VehicleGUI::tachoMeter)
      .field("TachometerSkin", &VehicleGUI::TachometerSkin)
      .field("gearst", &VehicleGUI::gearst)
      .field("thisAngle", &VehicleGUI::thisAngle)
      .field("shiftGUI", &VehicleGUI::shiftGUI)
      .field("barShiftGUI", &VehicleGUI::barShiftGUI);
}

}  // namespace dc
