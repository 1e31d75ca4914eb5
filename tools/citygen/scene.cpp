// The career scene: the city's parts, then the game's objects.
#include "city.h"
#include "ice.h"

namespace citygen {

// An overview of the whole town from the south, high up.
Json sceneCamera(const City&) {
  return Json{
      {"name", "Main Camera"},
      {"tag", "MainCamera"},
      {"position", vec(0, 650, -560)},
      {"rotation", vec(48, 0, 0)},
      {"components", Json::array({Json{{"type", "Camera"}, {"fields", {{"fieldOfView", 60}, {"farClip", 2000}}}}})}};
}

Json canvas() {
  const Json stretch{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}};
  return Json{{"name", "Canvas"},
              {"components", Json::array({Json{{"type", "Canvas"}, {"fields", {{"referenceResolution", {1280, 720}}}}},
                                          Json{{"type", "RectTransform"}, {"fields", stretch}}})}};
}

std::vector<Json> cityParts(const City& city) {
  return {sceneCamera(city), canvas(),       ground(city), edges(city),   streets(city),   blocks(city), river(city),
          railway(city),     yardSite(city), props(city),  traffic(city), junkyards(city), sites(city)};
}

Json careerScene() {
  const City city = layOut();
  Json objects = Json::array();
  for (Json& part : cityParts(city)) objects.push_back(std::move(part));
  for (Json& extra : gameObjects(city)) objects.push_back(std::move(extra));
  objects.push_back(iceSite());
  objects.push_back(laneMarkings(city));
  return Json{{"comment", "CareerMode: the career city. Written by tools/citygen (scripts/gen-scenes); do not edit."},
              {"objects", std::move(objects)}};
}

}  // namespace citygen
