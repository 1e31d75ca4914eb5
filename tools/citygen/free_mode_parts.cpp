/*
 * Builds the Json that switches the career's truck and helicopter instances over to free mode,
 * plus the hold button. Override paths start inside the instance, while a binding's target is a
 * full scene path, so both have to follow a rename.
 */
#include "free_mode_parts.h"

#include "game_parts.h"

namespace citygen {

namespace {
// Has no "component" key, unlike fieldsOverride, because it sets the object's own flag and not a
// component's fields.
Json activeOverride(const std::string& path, bool active) { return Json{{"path", path}, {"active", active}}; }
}  // namespace

Json freeModeTruckOverrides(const std::string& truckPath) {
  return Json::array(
      {activeOverride("FreeMode", true),
       // "Cab" cycles the views here: a second switcher would leave two cameras on.
       activeOverride("Hud/HudRig/CameraButton", false),
       fieldsOverride("Hud/Canvas/CabView", "Button",
                      {{"onClick", {binding(truckPath + "/FreeMode", "CameraSwitcher1", "CameraSwitch")}}})});
}

Json freeModeHeliOverrides() {
  Json out = Json::array({activeOverride("FreeMode", true)});
  // FreeMode stays out of this list, since it has to be active to bring these parts out.
  for (const char* part : {"Body/MainCamera", "ControlPanel", "Hud/LeftStick", "Hud/RightStick", "Hud/WaterGunButton",
                           "Hud/CameraButton"})
    out.push_back(activeOverride(part, false));
  return out;
}

// A plain object, not a UIButton instance, since it carries the toggle too.
Json holdButton() {
  // The button calls a script on itself, so this path must end in the name given below.
  const std::string self = "FreeModeManager/Canvas/HoldButton";
  return Json{{"name", "HoldButton"},
              {"components",
               Json::array({rect(0.5, 1, 110, -60, 100, 90), component("Image", {{"sprite", "button"}}),
                            component("Button", {{"onClick", {binding(self, "FreeModePauseButton",
                                                                      "hookFreeModePauseButton")}}}),
                            component("FreeModePauseButton", Json::object())})},
              {"children", Json::array({label("Label", "Hold", 26, rect(0.5, 0.5, 0, 0, 100, 90))})}};
}

}  // namespace citygen
