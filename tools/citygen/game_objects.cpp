// The game's own objects in the career scene, built on the city's markers:
// the vehicles, the jobs they share (the drum, the bucket, the yard), the
// control switcher, the career manager with its HUD, and one object per
// career level holding that level's script, spawn points, patches,
// containers, fires and congratulation dialog.
//
// Every level uses the same three vehicles and the same drum and bucket (a
// level moves them to its own spawn points), so the references between the
// trucks, the jobs and the yard are written once here.
#include <string>

#include "game_parts.h"

namespace citygen {

namespace {

// ---- paths of the shared objects ------------------------------------------------------

const std::string kManager = "CareerManager";
const std::string kSlider = "CareerManager/Canvas/TrashBar";
const std::string kControls = "Controls";
const std::string kMainCam = "Main Camera";

// ---- the vehicles ----------------------------------------------------------------------

Json drumTruck(const Vec3& at) {
  Json t = instance("DrumTruck", "DrumTruck", at);
  t["active"] = false;
  t["overrides"] = Json::array(
      {fieldsOverride("", "AnimateLifter", {{"slider", kSlider}, {"garbageDummyDrum", kDrum + "/Placeholder"}}),
       fieldsOverride("", "Truck1DumpScript", {{"garbageDumpCamera", kYard + "/Truck1DumpCamera"}})});
  return t;
}

Json bucketTruck(const Vec3& at) {
  Json t = instance("BucketTruck", "BucketTruck", at);
  t["active"] = false;
  return t;
}

// The helicopter's job buttons call every container and drop zone of the
// levels: only the one the helicopter is in holds it, the others find no
// helicopter to release and do nothing.
Json helicopter(const City& city) {
  Json attach = Json::array(), dump = Json::array();
  for (int k = 0; k < kLevels; ++k) {
    const LevelSites& s = city.levels[static_cast<std::size_t>(k)];
    const std::string level = "Levels/Level" + std::to_string(k + 1);
    if (!s.containers.empty())
      attach.push_back(binding(level + "/Containers/0", "HeliContainerCollision", "OnClickContainer"));
    if (k == 6 && s.containers.size() > 1)
      attach.push_back(binding(level + "/SecondContainer", "HeliContainerCollision", "OnClickContainer"));
    if (s.dropZone) {
      dump.push_back(binding(level + "/DropZone/DropTrigger", "EnvironmentCollidWithHeli1", "OnClickContainerDump"));
      if (k == 6)
        dump.push_back(binding(level + "/DropZone2/DropTrigger", "EnvironmentCollidWithHeli1", "OnClickContainerDump"));
    }
  }
  Json h = instance("Helicopter", "Helicopter", kHelipad);
  h["active"] = false;
  h["overrides"] = Json::array({fieldsOverride("Hud/AttachButton", "Button", {{"onClick", attach}}),
                                fieldsOverride("Hud/DumpButton", "Button", {{"onClick", dump}})});
  return h;
}

Json vehicles(const City& city) {
  const LevelSites& first = city.levels[0];
  return group("Vehicles", {drumTruck(first.truck1.position), bucketTruck(first.truck2.position), helicopter(city)});
}

// ---- the jobs the levels share ---------------------------------------------------------

Json jobs() {
  const Vec3 yard{kYardX, 0, kYardZ};
  return group(
      "Jobs", {drum(), bucket(kSlider), hints(), sign("Truck1DumpSign", {yard.x - 12, 0, yard.z}),
               sign("Truck2DumpSign", {yard.x + 12, 0, yard.z}), sign("Truck1DumpArrow", {yard.x - 12, 0, yard.z + 30}),
               sign("Truck2DumpArrow", {yard.x + 12, 0, yard.z + 30}), sign("YardBeacon", {yard.x, 0, yard.z + 36}),
               sign("DropSign", {0, 0, 0})});
}

// ---- the control switcher, the mode menu's career entry, the manager ------------------

// The next-level button goes back through the mode menu's career entry; the
// entry's own per-frame work (the back key to the main menu) stays off here.
Json modeMenuEntry() {
  return Json{{"name", "ModeMenuEntry"},
              {"components", Json::array({Json{{"type", "GameModeScript"},
                                               {"enabled", false},
                                               {"fields", {{"buttonClick", kManager + "/Sounds/ButtonClick"}}}}})}};
}

Json careerManager() {
  Json levels = Json::array();
  for (int k = 1; k <= kLevels; ++k) levels.push_back("Levels/Level" + std::to_string(k));
  Json m{{"prefab", "CareerManager"}, {"name", kManager}};
  m["overrides"] = Json::array({fieldsOverride("", "CareerModeManager",
                                               {{"refGameModeScript", "ModeMenuEntry"},
                                                {"Levels", levels},
                                                {"truck1Objects", {kDrumTruck, kDrumTruck + "/Hud/Canvas"}},
                                                {"truck2Objects", {kBucketTruck, kBucketTruck + "/Hud/Canvas"}},
                                                {"heliObjects", {kHeli, kHeli + "/Hud"}}}),
                                // The pause panel hides what lies under it: the job buttons, the
                                // pause button and the dialogues, which come back on resume.
                                fieldsOverride("Canvas/PausePanel", "PanelCover",
                                               {{"covers",
                                                 {kManager + "/Canvas/PauseButton", kDrumTruck + "/JobHud",
                                                  kBucketTruck + "/JobHud", kManager + "/Canvas/PickBucketDialogue",
                                                  kManager + "/Canvas/DumpGarbageDialogue",
                                                  kManager + "/Canvas/PickContainerDialogue",
                                                  kManager + "/Canvas/DumpContainerDialogue",
                                                  kManager + "/Canvas/CleanDirtyRoadsDialogue"}}})});
  return m;
}

// ---- the route line, the compass and the guide arrow -----------------------------------

// One route line, compass and arrow for the scene; each level's `Guide` says
// which of its objects the route leads to for each vehicle, and the loaded
// level's is the one that runs.
const std::string kNavigation = "Navigation";
const std::string kRoute = kNavigation + "/Route";
const std::string kGuideArrow = kNavigation + "/GuideArrow";
const std::string kMinimap = kNavigation + "/Minimap";
const std::string kBeacon = kNavigation + "/Beacon";
constexpr double kRepathSeconds = 0.5;    // the route again while the target stays put
constexpr double kRoadLineHeight = 0.15;  // just above the road's top
constexpr double kRoadLineWidth = 2;      // a lane's guide, not the whole road
constexpr double kMapLineWidth = 5;       // on the minimap, metres
constexpr double kArrowHeight = 5.5;      // over the truck's roof, where the follow camera sees it

Json routeLine(const std::string& name, const std::string& material, double scroll) {
  return Json{{"name", name},
              {"components", Json::array({component("LineRenderer", Json::object()),
                                          component("Renderer", {{"materials", {material}}}),
                                          component("TextureUVOffset", {{"scrollOfset", {scroll, 0}}})})}};
}

Json navigation() {
  Json route{{"name", "Route"},
             {"components", Json::array({component("mapPathCreator", {{"minimapLineRenderer", kMinimap + "/RouteLine"},
                                                                      {"onRoadLineRenderer", kNavigation + "/RoadLine"},
                                                                      {"onRoadYPosition", kRoadLineHeight},
                                                                      {"width", kMapLineWidth},
                                                                      {"onRoadLineWidth", kRoadLineWidth},
                                                                      {"StartTransform", kDrumTruck},
                                                                      {"repathInterval", kRepathSeconds}})})}};
  // Over the vehicle being driven, with north at the top of the map; the
  // map's route line is its own.
  Json minimap{{"prefab", "Minimap"}, {"name", "Minimap"}};
  Json beacon{{"prefab", "ObjectiveBeacon"}, {"name", "Beacon"}};
  Json mapTarget{{"name", "MapTarget"},
                 {"components",
                  Json::array({component(
                      "ChangeMapTarget",
                      {{"MMCompass", kMinimap}, {"truck1", kDrumTruck}, {"truck2", kBucketTruck}, {"heli", kHeli}})})}};
  Json arrow{
      {"name", "GuideArrow"},
      {"active", false},
      {"components", Json::array({component("Renderer", {{"materials", {"light_orange"}}}),
                                  component("LineRenderer", Json::object()), component("Arrow", Json::object())})}};
  return group(kNavigation, {routeLine("RoadLine", "road_marking", -2), route, minimap, beacon, mapTarget, arrow});
}

Json stop(const std::string& target, const std::string& when = "") {
  Json s{{"target", target}};
  if (!when.empty()) s["when"] = when;
  return s;
}

// Where level `k`'s route leads, for each vehicle, first shown first: the
// yard once a load waits to be dumped (in the levels that dump), else the
// bin or bucket, else the next dirty patch; for the helicopter the container on the ground, else
// the drop zone whose trigger still waits.
Json levelGuide(const City& city, int k) {
  const LevelSites& s = city.levels[static_cast<std::size_t>(k)];
  const std::string path = "Levels/Level" + std::to_string(k + 1);
  // The levels that dump a truck's load at the yard hide its sign until the
  // load is ready; the others leave it shown all along.
  const int number = k + 1;
  const bool truck1Dumps = number == 1 || number == 5 || number == 8;
  const bool truck2Dumps = number == 1 || number == 6 || number == 9;
  Json truck1 = Json::array(), truck2 = Json::array();
  if (truck1Dumps) truck1.push_back(stop("Jobs/Truck1DumpSign"));
  if (truck2Dumps) truck2.push_back(stop("Jobs/Truck2DumpSign"));
  truck1.push_back(stop(kDrum));
  truck2.push_back(stop(kBucket));
  for (std::size_t i = 0; i < s.patches.size(); ++i) truck2.push_back(stop(path + "/Patches/" + std::to_string(i)));
  Json heli = Json::array();
  if (!s.containers.empty()) heli.push_back(stop(path + "/Containers/0"));
  if (s.dropZone) heli.push_back(stop(path + "/DropZone", path + "/DropZone/DropTrigger"));
  if (k == 6 && s.containers.size() > 1) {
    heli.push_back(stop(path + "/SecondContainer"));
    heli.push_back(stop(path + "/DropZone2", path + "/DropZone2/DropTrigger"));
  }
  return Json{{"name", "Guide"},
              {"components", Json::array({component("ObjectiveGuide", {{"route", kRoute},
                                                                       {"arrow", kGuideArrow},
                                                                       {"arrowHeight", kArrowHeight},
                                                                       {"beacon", kBeacon},
                                                                       {"minimap", kMinimap},
                                                                       {"truck1", kDrumTruck},
                                                                       {"truck2", kBucketTruck},
                                                                       {"heli", kHeli},
                                                                       {"truck1Stops", truck1},
                                                                       {"truck2Stops", truck2},
                                                                       {"heliStops", heli}})})}};
}

// ---- the levels -------------------------------------------------------------------------

const char* const kFirstTruckPaints[] = {"truck1_paint0", "truck1_paint1"};
const char* const kSecondTruckPaints[] = {"truck2_paint0", "truck2_paint1"};

// The congratulation dialog of one level: its own canvas, a text and an OK
// button that calls the level's PressOk.
Json congratsCanvas(const std::string& levelPath, const std::string& script) {
  Json ok{
      {"prefab", "UIButton"},
      {"name", "Ok"},
      {"overrides",
       Json::array({Json{{"component", "RectTransform"},
                         {"fields", {{"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}, {"anchoredPosition", {0, 70}}}}},
                    Json{{"component", "Button"}, {"fields", {{"onClick", {binding(levelPath, script, "PressOk")}}}}},
                    Json{{"path", "Label"}, {"component", "Text"}, {"fields", {{"text", "OK"}}}}})}};
  Json text = label("Text", "", 30, rect(0.5, 0.5, 0, 40, 760, 220));
  Json dialog{{"name", "CongratsDialog"},
              {"active", false},
              {"components", Json::array({rect(0.5, 0.5, 0, 0, 820, 420), component("Image", {{"sprite", "panel"}})})},
              {"children", Json::array({text, ok})}};
  return Json{
      {"name", "Canvas"},
      {"components", Json::array({component("Canvas", {{"referenceResolution", {1280, 720}}, {"sortOrder", 3}})})},
      {"children", Json::array({dialog})}};
}

Json patches(const std::vector<LaneSpot>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(instance("DirtyPatch", std::to_string(i), list[i].position, std::nullopt, list[i].heading));
  return group("Patches", std::move(out));
}

Json containers(const std::vector<Vec3>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(heliContainer(std::to_string(i), list[i]));
  return group("Containers", std::move(out));
}

// The other sweeping scheme, on the avenue x = 0 south of the middle: two
// groups of dusty patches the sweeper hides as it passes, the second
// brought out when the first is clean, and a sign when both are. They stand
// beside the level's own counted patches; the sign, not an end of the
// level, follows the last group.
Json dustGroups(const std::string& levelPath) {
  const std::string path = levelPath + "/DustGroups/";
  auto groupAt = [&](const std::string& name, double z, const std::string& next, const std::string& text, bool active) {
    Json g = instance("DustPatchGroup", name, {-kLaneOffset, kRoadTop, z}, std::nullopt, 180);
    if (!active) g["active"] = false;
    g["overrides"] =
        Json::array({fieldsOverride("", "CheckDustRemover", {{"NextObject", path + next}, {"ShowText", text}})});
    return g;
  };
  return group("DustGroups", {groupAt("North", -20, "South", "Sweep the dusty avenue", true),
                              groupAt("South", -120, "Clean", "Sweep on down the avenue", false),
                              sign("Clean", {-kParkingOffset, 0, -160})});
}

Json fires(const std::vector<Vec3>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(instance("Fire", std::to_string(i), list[i]));
  return group("Fires", std::move(out));
}

// Which fields each level script declares (the rest of the shared set it lacks).
struct LevelShape {
  bool truck1, truck2, heli, dialog, spawns, slider, garage, patches, paint1, paint2;
};
constexpr LevelShape kShapes[kLevels] = {
    // truck1 truck2 heli  dialog spawns slider garage patches paint1 paint2
    {true, true, true, true, true, true, true, true, true, true},          // 1
    {false, true, false, false, false, false, false, true, false, true},   // 2
    {true, false, false, true, true, true, false, false, true, false},     // 3
    {false, true, false, true, true, true, false, true, false, true},      // 4
    {true, false, false, true, true, true, true, false, true, false},      // 5
    {false, true, false, true, true, true, true, true, false, true},       // 6
    {false, false, true, true, false, false, false, false, false, false},  // 7
    {true, false, true, true, true, true, false, false, true, false},      // 8
    {false, true, true, true, true, true, false, true, false, true},       // 9
    {true, true, true, true, true, true, false, true, true, true},         // 10
};

Json levelObject(const City& city, int k) {
  const int number = k + 1;
  const LevelSites& s = city.levels[static_cast<std::size_t>(k)];
  const LevelShape& shape = kShapes[k];
  const std::string script = "Level" + std::to_string(number);
  const std::string path = "Levels/" + script;

  Json truck1 = Json::array({kDrumTruck, kDrumTruck + "/Hud/Canvas", kDrum, "Jobs/Truck1DumpSign"});
  Json truck2 = Json::array({kBucketTruck, kBucketTruck + "/Hud/Canvas", kBucket, "Jobs/Truck2DumpSign"});
  if (number == 8) truck1.push_back("Jobs/Truck1DumpArrow");
  if (number == 9) truck2.push_back("Jobs/Truck2DumpArrow");
  // Level 2 only sweeps, and activating the truck's array would bring out
  // the shared bucket where it waits, on a junction in the truck's way.
  if (number == 2) truck2 = Json::array({kBucketTruck, kBucketTruck + "/Hud/Canvas"});
  Json heli = Json::array({kHeli, kHeli + "/Hud", "Jobs/DropSign"});
  if (number == 7)
    for (const char* extra : {"/SecondContainer", "/DropZone2", "/Delivered"}) heli.push_back(path + extra);

  Json f = Json::object();
  if (shape.dialog) {
    f["congratsDialog"] = path + "/Canvas/CongratsDialog";
    f["congratsText"] = path + "/Canvas/CongratsDialog/Text";
  }
  f["changeControls"] = kControls;
  if (number == 1) f["Arrows"] = {path + "/Arrows/0", path + "/Arrows/1", path + "/Arrows/2", path + "/Arrows/3"};
  if (shape.truck1) f["truck1Objects"] = truck1;
  if (shape.truck2) f["truck2Objects"] = truck2;
  if (shape.patches && !s.patches.empty()) {
    Json list = Json::array();
    for (std::size_t i = 0; i < s.patches.size(); ++i) list.push_back(path + "/Patches/" + std::to_string(i));
    f["patches"] = list;
  }
  if (shape.heli) f["heliObjects"] = heli;
  if (shape.spawns) f["spawnpoints"] = path + "/SpawnPoints";
  if (number == 7) {
    f["spawnpoint"] = path + "/SecondContainerSpot";
    f["trashBar"] = kSlider;
  }
  if (shape.garage) f["Garage"] = "Jobs/YardBeacon";
  if (shape.slider) f["slider"] = kSlider;
  f["mainCam"] = kMainCam;
  f["manager"] = kManager;
  if (shape.paint1) f["truck1Textures"] = kFirstTruckPaints;
  if (shape.paint2) {
    f["truck2FTextures"] = kSecondTruckPaints;
    f["truck2BTextures"] = kSecondTruckPaints;
  }
  if (shape.truck1) f["truck1Pos"] = vec(s.truck1.position);
  if (shape.truck2) f["truck2Pos"] = vec(s.truck2.position);

  std::vector<Json> children;
  if (shape.dialog) children.push_back(congratsCanvas(path, script));
  children.push_back(spots("SpawnPoints", s.spawns));
  if (!s.patches.empty()) children.push_back(patches(s.patches));
  if (!s.containers.empty()) children.push_back(containers({s.containers.front()}));
  if (s.dropZone) children.push_back(dropZone("DropZone", *s.dropZone, true));
  if (number == 7 && s.containers.size() > 1) {
    // The second delivery: a container placed at `spawnpoint` once the
    // first is dropped, its own drop zone shown at the second pick-up.
    children.push_back(heliContainer("SecondContainer", s.containers[1]));
    children.push_back(marker("SecondContainerSpot", s.containers[1]));
    const Vec3 zone2{s.dropZone->x, s.dropZone->y, s.dropZone->z + kSecondDropZoneNorth};
    children.push_back(dropZone("DropZone2", zone2, false));
    children.push_back(sign("Delivered", zone2));
  }
  if (number == 1) {
    const Vec3 yard{kYardX, 0, kYardZ};
    std::vector<Json> arrows;
    const Vec3 at[] = {s.spawns[0].position, {yard.x - 12, 0, yard.z}, s.spawns[1].position, {yard.x + 12, 0, yard.z}};
    for (int i = 0; i < 4; ++i) {
      Json a = instance("GuideArrow", std::to_string(i), {at[i].x, 8, at[i].z});
      a["active"] = false;
      arrows.push_back(a);
    }
    children.push_back(group("Arrows", std::move(arrows)));
  }
  if (number == 2) children.push_back(dustGroups(path));
  children.push_back(fires(s.fires));
  children.push_back(levelGuide(city, k));

  return Json{{"name", script},
              {"active", false},
              {"components", Json::array({component(script, f)})},
              {"children", std::move(children)}};
}

Json levels(const City& city) {
  std::vector<Json> out;
  for (int k = 0; k < kLevels; ++k) out.push_back(levelObject(city, k));
  return group("Levels", std::move(out));
}

}  // namespace

std::vector<Json> gameObjects(const City& city) {
  return {controls(),    modeMenuEntry(), vehicles(city),  jobs(),
          garbageYard(), levels(city),    careerManager(), navigation(), yardArrows()};
}

}  // namespace citygen
