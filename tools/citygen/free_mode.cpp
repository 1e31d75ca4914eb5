// The free-mode scene: the same city as the career, with free mode's own
// objects on it. The three vehicles wait where the first career level
// starts them (the helicopter on its pad); one drum and one bucket move
// between nine spawn points taken from the level sites (parking-lane spots
// held clear of props and traffic); the helicopter's container stands on
// the first helicopter level's open ground and its drop-off is that level's
// junkyard. `FreeModeManager` holds it together with its canvas: the pause
// button and panel, the message after a vehicle switch and the switch wheel.
//
// The paths of the vehicles, the jobs and the yard are those of the career
// scene, so the test driver and the map find them in either.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "free_mode_parts.h"
#include "game_parts.h"

namespace citygen {

namespace {

const std::string kContainer = "Jobs/Container";
const std::string kDropOff = "Jobs/DropOff";
const std::string kManager = "FreeModeManager";
const std::string kCanvas = kManager + "/Canvas";
const std::string kClick = kManager + "/Sounds/ButtonClick";
constexpr std::size_t kSpawnCount = 9;
// The helicopter level whose container and junkyard free mode uses.
constexpr std::size_t kHeliLevel = 6;

// A button calling one of the manager's operations.
Json button(const std::string& name, const std::string& text, const std::string& method, Json place) {
  return Json{
      {"prefab", "UIButton"},
      {"name", name},
      {"overrides", Json::array({Json{{"component", "RectTransform"}, {"fields", place["fields"]}},
                                 Json{{"component", "Button"},
                                      {"fields", {{"onClick", {binding(kManager, "FreeModeManager", method)}}}}},
                                 Json{{"path", "Label"}, {"component", "Text"}, {"fields", {{"text", text}}}}})}};
}

// ---- the vehicles ---------------------------------------------------------------------

Json vehicles(const City& city) {
  const LevelSites& first = city.levels[0];
  Json drum = instance("DrumTruck", "DrumTruck", first.truck1.position, std::nullopt, first.truck1.heading);
  drum["active"] = false;
  drum["overrides"] =
      Json::array({fieldsOverride("", "AnimateLifter", {{"garbageDummyDrum", kDrum + "/Placeholder"}}),
                   fieldsOverride("", "Truck1DumpScript", {{"garbageDumpCamera", kYard + "/Truck1DumpCamera"}})});
  for (Json& o : freeModeTruckOverrides(kDrumTruck)) drum["overrides"].push_back(std::move(o));
  Json bucket = instance("BucketTruck", "BucketTruck", first.truck2.position, std::nullopt, first.truck2.heading);
  bucket["active"] = false;
  bucket["overrides"] = freeModeTruckOverrides(kBucketTruck);
  Json heli = instance("Helicopter", "Helicopter", kHelipad);
  heli["active"] = false;
  heli["overrides"] = Json::array(
      {fieldsOverride("Hud/AttachButton", "Button",
                      {{"onClick", {binding(kContainer, "HeliContainerCollision", "OnClickContainer")}}}),
       fieldsOverride(
           "Hud/DumpButton", "Button",
           {{"onClick", {binding(kDropOff + "/DropTrigger", "EnvironmentCollidWithHeli1", "OnClickContainerDump")}}})});
  for (Json& o : freeModeHeliOverrides()) heli["overrides"].push_back(std::move(o));
  return group("Vehicles", {std::move(drum), std::move(bucket), std::move(heli)});
}

// ---- the jobs -------------------------------------------------------------------------

Json container(const City& city) {
  Json c = heliContainer("Container", city.levels[kHeliLevel].containers.front());
  c["active"] = false;
  return c;
}

// Nine parking-lane spots: the first level's, then the others' in order,
// each place once.
std::vector<LaneSpot> spawnSpots(const City& city) {
  std::vector<LaneSpot> out;
  std::set<std::pair<double, double>> taken;
  for (const LevelSites& s : city.levels)
    for (const LaneSpot& spot : s.spawns)
      if (out.size() < kSpawnCount && taken.insert({spot.position.x, spot.position.z}).second) out.push_back(spot);
  return out;
}

// A sign at the yard's bay of each truck, out with its truck.
Json dumpSign(const std::string& name, double dx) { return sign(name, {kYardX + dx, 0, kYardZ}); }

Json jobs(const City& city) {
  return group("Jobs", {drum(), bucket(std::nullopt), hints(), container(city),
                        dropZone("DropOff", *city.levels[kHeliLevel].dropZone, false),
                        spots("SpawnPoints", spawnSpots(city)), dumpSign("DrumDump", -12), dumpSign("BucketDump", 12)});
}

// ---- the minimap -----------------------------------------------------------------------

// The minimap over the vehicle being driven, beside the vehicle-switch
// wheel in the top-left corner (x, y, width, height of the window).
Json navigation() {
  const Json rect = {0.215, 0.62, 0.2, 0.355};
  Json map{{"prefab", "Minimap"}, {"name", "Minimap"}};
  map["overrides"] = Json::array(
      {fieldsOverride("MapCamera", "Camera", {{"rect", rect}}), fieldsOverride("MarksCamera", "Camera", {{"rect", rect}})});
  Json target{{"name", "MapTarget"},
              {"components", Json::array({component("ChangeMapTarget", {{"MMCompass", "Navigation/Minimap"},
                                                                        {"truck1", kDrumTruck},
                                                                        {"truck2", kBucketTruck},
                                                                        {"heli", kHeli}})})}};
  return group("Navigation", {std::move(map), std::move(target)});
}

// ---- the manager and its canvas -------------------------------------------------------

Json pausePanel() {
  return Json{
      {"name", "PausePanel"},
      {"active", false},
      {"components", Json::array({component("RectTransform", {{"anchorMin", {0, 0}},
                                                              {"anchorMax", {1, 1}},
                                                              {"anchoredPosition", {0, 0}},
                                                              {"sizeDelta", {0, 0}}}),
                                  component("Image", {{"sprite", "panel"}, {"color", {0, 0, 0, 0.7}}})})},
      {"children", Json::array({label("Title", "Paused", 64, rect(0.5, 0.5, 0, 180, 800, 120)),
                                button("Resume", "Resume", "Resume", rect(0.5, 0.5, 0, 40, 240, 90)),
                                button("Restart", "Restart", "Restart", rect(0.5, 0.5, 0, -70, 240, 90)),
                                button("MainMenu", "Main Menu", "LoadMainMenu", rect(0.5, 0.5, 0, -180, 240, 90))})}};
}

Json messageDialog() {
  return Json{{"name", "AdDialog"},
              {"active", false},
              {"components", Json::array({rect(0.5, 0.5, 0, 0, 820, 360), component("Image", {{"sprite", "panel"}})})},
              {"children", Json::array({label("Text", "", 30, rect(0.5, 0.5, 0, 40, 760, 200)),
                                        button("Ok", "OK", "PressOk", rect(0.5, 0, 0, 70, 240, 90))})}};
}

// The vehicle-switch wheel in the top-left corner, clear of every HUD.
Json vehicleWheel() {
  return Json{{"name", "VehicleWheel"},
              {"tag", "VehicleWheel"},
              {"components", Json::array({rect(0, 1, 110, -170, 200, 300)})},
              {"children",
               Json::array({button("GarbageTruck", "Garbage", "activateGarbageTruck", rect(0.5, 1, 0, -50, 180, 80)),
                            button("CleaningTruck", "Sweeper", "activateCleaningTruck", rect(0.5, 1, 0, -150, 180, 80)),
                            button("Helicopter", "Heli", "activateHeli", rect(0.5, 1, 0, -250, 180, 80))})}};
}

Json managerCanvas() {
  return Json{{"name", "Canvas"},
              {"components", Json::array({component("Canvas", {{"referenceResolution", {1280, 720}}, {"sortOrder", 2}}),
                                          component("RectTransform", {{"anchorMin", {0, 0}},
                                                                      {"anchorMax", {1, 1}},
                                                                      {"anchoredPosition", {0, 0}},
                                                                      {"sizeDelta", {0, 0}}})})},
              {"children", Json::array({button("PauseButton", "II", "Pause", rect(0.5, 1, 0, -60, 100, 90)), holdButton(),
                                        vehicleWheel(), messageDialog(), pausePanel()})}};
}

Json manager() {
  Json spawns = Json::array();
  for (std::size_t i = 0; i < kSpawnCount; ++i) spawns.push_back("Jobs/SpawnPoints/" + std::to_string(i));
  Json f{{"adDialog", kCanvas + "/AdDialog"},
         {"adText", kCanvas + "/AdDialog/Text"},
         {"pausePanel", kCanvas + "/PausePanel"},
         {"selectionWheel", kCanvas + "/VehicleWheel"},
         {"truck1Textures", {"truck1_paint0", "truck1_paint1"}},
         {"truck2FTextures", {"truck2_paint0", "truck2_paint1"}},
         {"truck2BTextures", {"truck2_paint0", "truck2_paint1"}},
         {"changeControls", "Controls"},
         {"HeliGarbageGodown", kDropOff},
         {"mainCamera", "Main Camera"},
         {"heli", kHeli},
         {"heliCanvas", kHeli + "/Hud"},
         {"truckGarbage", kDrumTruck},
         {"truckGarbageCamera", kDrumTruck + "/Cameras/FollowCamera"},
         {"truckGarbageCanvas", kDrumTruck + "/Hud/Canvas"},
         {"truckCleaning", kBucketTruck},
         {"truckCleaningCamera", kBucketTruck + "/Cameras/FollowCamera"},
         {"truckCleaningCanvas", kBucketTruck + "/Hud/Canvas"},
         {"drum", kDrum},
         {"drumDump", "Jobs/DrumDump"},
         {"D1", kDrum + "/Armed"},
         {"D2", kDrum + "/Placeholder"},
         {"bucket", kBucket},
         {"bucketDump", "Jobs/BucketDump"},
         {"container", kContainer},
         {"spawnPoints", spawns},
         {"buttonClick", kClick}};
  Json sounds = group("Sounds", {Json{{"name", "ButtonClick"},
                                      {"components", Json::array({component("AudioSource", {{"clip", "click"}})})}}});
  return Json{{"name", kManager},
              {"components", Json::array({component("FreeModeManager", std::move(f))})},
              {"children", Json::array({managerCanvas(), std::move(sounds)})}};
}

}  // namespace

Json freeModeScene() {
  const City city = layOut();
  Json objects = Json::array();
  for (Json& part : cityParts(city)) objects.push_back(std::move(part));
  for (Json part : {controls(), vehicles(city), jobs(city), garbageYard(), manager(), navigation()})
    objects.push_back(std::move(part));
  objects.push_back(laneMarkings(city));
  return Json{
      {"comment", "FreeMode: free driving in the city. Written by tools/citygen (scripts/gen-scenes); do not edit."},
      {"objects", std::move(objects)}};
}

}  // namespace citygen
