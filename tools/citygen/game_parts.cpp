/*
 * Builds the scene Json for the parts the vehicles work with: the drum, the bucket, the yard, the
 * hints, the control switcher, containers and drop zones. Small helpers shape components,
 * overrides, bindings and rectangles, and the larger builders fill prefab instances with them. No
 * state is kept between calls. Objects refer to one another by path strings that nothing here
 * checks, so a renamed object or child has to be renamed in each path that leads to it.
 */
#include "game_parts.h"

namespace citygen {

// A component with nothing to set is passed Json::object(), so "fields" is still written. The type
// goes under "type" here, but under "component" in overrides and bindings.
Json component(const std::string& type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }

Json fieldsOverride(const std::string& path, const std::string& type, Json fields) {
  Json o{{"component", type}, {"fields", std::move(fields)}};
  // An empty path means the component sits on the instance's root, and the key is then left out:
  // heliContainer() passes "", while drum() passes "Armed" to reach a child.
  if (!path.empty()) o["path"] = path;
  return o;
}

// One entry of an onClick list, so callers wrap it in an array even when it is alone. All three
// arguments are strings, and swapping them would still compile.
Json binding(const std::string& target, const std::string& type, const std::string& method) {
  return Json{{"target", target}, {"component", type}, {"method", method}};
}

// Both anchors get the same point, so the rectangle keeps its size w by h whatever the parent's
// size. For example, (0.5, 1, 0, -140, 700, 80) hangs from the middle of the parent's top edge,
// 140 below it, 700 wide and 80 high.
Json rect(double ax, double ay, double x, double y, double w, double h) {
  return component(
      "RectTransform",
      {{"anchorMin", {ax, ay}}, {"anchorMax", {ax, ay}}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}});
}

// `place` is a whole RectTransform component, as rect() returns it. The text is no raycast target,
// so a press on a button's caption lands on the button's image behind it.
Json label(const std::string& name, const std::string& text, int size, Json place) {
  return Json{
      {"name", name},
      {"components", Json::array({std::move(place),
                                  component("Text", {{"text", text}, {"fontSize", size}, {"raycastTarget", false}})})}};
}

Json sign(const std::string& name, const Vec3& at) {
  Json s = instance("JobSign", name, at);
  s["active"] = false;
  return s;
}

// Children are named by their index, so the order of the list decides which spot is "0". An empty
// list still gives the group, which keeps a path to it valid.
Json spots(const std::string& name, const std::vector<LaneSpot>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(marker(std::to_string(i), list[i].position, list[i].heading));
  return group(name, std::move(out));
}

Json drum() {
  // The position is only a resting place, since a level moves the drum to its own spawn point.
  Json d = instance("Drum", "Drum", {0, kRoadTop, 0});
  d["active"] = false;
  // The links run both ways: the drum's script gets the truck's cameras and controls here, while
  // the truck's own overrides point at the drum's Placeholder through kDrum.
  d["overrides"] = Json::array({fieldsOverride("Armed", "DrumCollisionWithTruck",
                                               {{"garbageCamera", kDrumTruck + "/Cameras/GarbageCamera"},
                                                {"mainCamera", kDrumTruck + "/Cameras/FollowCamera"},
                                                {"truckControls", kDrumTruck + "/Hud/Canvas"},
                                                {"liftControls", {kDrumTruck + "/JobHud/LiftControls/PickUpButton"}},
                                                {"truck", kDrumTruck}})});
  return d;
}

// Without a slider the override doesn't mention that field at all, rather than writing an empty
// one.
Json bucket(const std::optional<std::string>& slider) {
  // The references both scripts need. The keys are not the drum's: it is truckControlls here but
  // truckControls there.
  const Json truckParts{{"backDoor", kBucketTruck + "/BackDoor"},
                        {"backJack", kBucketTruck + "/BackJack"},
                        {"garbageCamera", kBucketTruck + "/Cameras/GarbageCamera"},
                        {"truckControlls", kBucketTruck + "/Hud/Canvas"},
                        {"pickUpButton", kBucketTruck + "/JobHud/PickUpButton"}};
  // Each script gets its own copy, so the dialog goes only to CollideWithTruck, and the slider and
  // truckObject only to Bucket.
  Json collide = truckParts;
  // This path holds only if hints() is placed in a group named Jobs.
  collide["messageDialog"] = "Jobs/Hints/LoadBucket";
  Json lifted = truckParts;
  if (slider) lifted["slider"] = *slider;
  lifted["truckObject"] = kBucketTruck;
  Json b = instance("GarbageBucket", "Bucket", {0, kRoadTop, 0});
  b["active"] = false;
  b["overrides"] =
      Json::array({fieldsOverride("Armed", "CollideWithTruck", collide), fieldsOverride("Bucket", "Bucket", lifted)});
  return b;
}

// The canvas stays active and each panel starts hidden, so a script can show one panel by its
// path: bucket() refers to LoadBucket and garbageYard() to TipLoad. Sort order 1 keeps the hints
// under the congratulation dialog, whose canvas has 3.
Json hints() {
  // The text box of 680 by 70 is centred in the 700 by 80 panel, leaving 10 at each side and 5
  // above and below.
  auto hint = [](const std::string& name, const std::string& text) {
    return Json{
        {"name", name},
        {"active", false},
        {"components", Json::array({rect(0.5, 1, 0, -140, 700, 80), component("Image", {{"sprite", "panel"}})})},
        {"children", Json::array({label("Text", text, 30, rect(0.5, 0.5, 0, 0, 680, 70))})}};
  };
  return Json{
      {"name", "Hints"},
      {"components", Json::array({component("Canvas", {{"referenceResolution", {1280, 720}}, {"sortOrder", 1}})})},
      {"children", Json::array({hint("LoadBucket", "Press the button to load the bin into the truck."),
                                hint("TipLoad", "Hold the button to tip the load.")})}};
}

Json garbageYard() {
  Json y = instance("GarbageYard", kYard, {kYardX, 0, kYardZ}, std::nullopt, 180);
  // Truck1Bay and DumpCutScene are wired to the drum truck, Truck2Entry and Truck2Tipped to the
  // bucket truck. The last two share most references, but only the entry gets the message dialog
  // and only the tipped one gets truckBack.
  y["overrides"] = Json::array({fieldsOverride("Truck1Bay", "Truck1CollidesGarbageGarage",
                                               {{"truckObject", kDrumTruck},
                                                {"truckControls", kDrumTruck + "/Hud/Canvas"},
                                                {"truckDumpButton", kDrumTruck + "/JobHud/DumpButton"},
                                                {"truckMainCamera", kDrumTruck + "/Cameras/FollowCamera"}}),
                                // The yard opens and closes the door itself: its
                                // animation is on the door, not the hinge.
                                fieldsOverride("Truck2Entry", "GarbageGarageCollider",
                                               {{"messageDialog", "Jobs/Hints/TipLoad"},
                                                {"truckObject", kBucketTruck},
                                                {"backDoor", kBucketTruck + "/BackDoor/Door"},
                                                {"truckControls", kBucketTruck + "/Hud/Canvas"},
                                                {"dumpButton", kBucketTruck + "/JobHud/DumpButton"},
                                                {"garbageCamera", kBucketTruck + "/Cameras/GarbageCamera"}}),
                                fieldsOverride("Truck2Tipped", "GarbageGarageCollider1",
                                               {{"truckObject", kBucketTruck},
                                                {"backDoor", kBucketTruck + "/BackDoor/Door"},
                                                {"truckBack", kBucketTruck + "/Container"},
                                                {"truckControls", kBucketTruck + "/Hud/Canvas"},
                                                {"dumpButton", kBucketTruck + "/JobHud/DumpButton"},
                                                {"garbageCamera", kBucketTruck + "/Cameras/GarbageCamera"}}),
                                // The closing shot of the level that ends at the yard.
                                fieldsOverride("DumpCutScene", "MainPartgarbageAnimation",
                                               {{"PlayerTruck", kDrumTruck},
                                                {"CanvasObj", kDrumTruck + "/Hud/Canvas"},
                                                {"Came", kDrumTruck + "/Cameras/FollowCamera"}})});
  return y;
}

Json controls() {
  auto hud = [](const std::string& truck, const std::string& widget) { return truck + "/Hud/Canvas/" + widget; };
  // Names without a digit belong to the drum truck and those ending in 1 to the bucket truck,
  // except for the brakes: brake1 is the drum truck's TiltBrake, and the bucket truck has brake2
  // and brake21. The levels find this object by its name, Controls.
  return Json{{"name", "Controls"},
              {"components", Json::array({component("ChangeControls", {{"steering", hud(kDrumTruck, "Steering")},
                                                                       {"leftArrow", hud(kDrumTruck, "LeftArrow")},
                                                                       {"rightArrow", hud(kDrumTruck, "RightArrow")},
                                                                       {"accelrate", hud(kDrumTruck, "Accelerator")},
                                                                       {"brake", hud(kDrumTruck, "Brake")},
                                                                       {"brake1", hud(kDrumTruck, "TiltBrake")},
                                                                       {"steering1", hud(kBucketTruck, "Steering")},
                                                                       {"leftArrow1", hud(kBucketTruck, "LeftArrow")},
                                                                       {"rightArrow1", hud(kBucketTruck, "RightArrow")},
                                                                       {"accelrate1", hud(kBucketTruck, "Accelerator")},
                                                                       {"brake2", hud(kBucketTruck, "Brake")},
                                                                       {"brake21", hud(kBucketTruck, "TiltBrake")},
                                                                       {"heliJoystick", kHeli + "/Hud/LeftStick"}})})}};
}

Json heliContainer(const std::string& name, const Vec3& at) {
  Json c = instance("HeliContainer", name, at);
  // The script is on the container's root, which is why the helicopter's attach button can bind
  // straight to a path such as Levels/Level1/Containers/0.
  c["overrides"] = Json::array({fieldsOverride("", "HeliContainerCollision",
                                               {{"container", kHeli + "/Body/HangingContainer"},
                                                {"heliControlls", kHeli + "/ControlPanel"},
                                                {"attachContainer", kHeli + "/Hud/AttachButton"}})});
  return c;
}

Json dropZone(const std::string& name, const Vec3& at, bool active) {
  Json z = instance("ContainerDropZone", name, at);
  // The flag is written only to hide the zone; a visible one keeps the prefab's own setting.
  if (!active) z["active"] = false;
  // The dropped container is given by a relative path, so the same text serves each zone whatever
  // its name, while the helicopter's parts need full paths. Note that attachContainer is the
  // DumpButton here, but the AttachButton in heliContainer().
  z["overrides"] = Json::array(
      {fieldsOverride("DropTrigger", "EnvironmentCollidWithHeli1",
                      {{"container", "../DroppedContainer"},
                       {"heliContainer", kHeli + "/Body/HangingContainer"},
                       {"heliControlls", kHeli + "/ControlPanel"},
                       {"attachContainer", kHeli + "/Hud/DumpButton"}}),
       fieldsOverride("UpperCamZone", "EnvironmentCollidWithHeli", {{"heliUpperCam", kHeli + "/Body/UpperCamera"}})});
  return z;
}

}  // namespace citygen
