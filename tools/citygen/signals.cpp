// The signal posts of a junction with lights: one on each corner, the two
// on opposite corners facing the north-south street and the other two the
// east-west street, each a pole with a head of three lamps of which its
// TrafficSignal lights one. Visual only: no collider, no tag.
#include <string>

#include "city.h"

namespace citygen {

namespace {

constexpr double kCornerSetBack = 1;  // from the junction's edge onto the pavement
constexpr double kPoleHeight = 3.2;

Json shape(const std::string& name, const char* mesh, const Vec3& size, const Vec3& centre, const char* material) {
  Json renderer{
      {"type", "Renderer"},
      {"fields",
       {{"mesh", mesh}, {"meshSize", vec(size)}, {"meshCenter", vec(centre)}, {"materials", Json::array({material})}}}};
  return Json{{"name", name}, {"components", Json::array({std::move(renderer)})}};
}

Json post(const std::string& junctionPath, const std::string& name, const Vec3& at, bool northSouth) {
  const double top = kPavementTop + kPoleHeight;
  const std::string path = junctionPath + "/" + name + "/";
  Json signal{
      {"type", "TrafficSignal"},
      {"fields",
       {{"northSouth", northSouth}, {"red", path + "Red"}, {"yellow", path + "Yellow"}, {"green", path + "Green"}}}};
  Json children = Json::array(
      {shape("Pole", "cylinder", {0.15, kPoleHeight, 0.15}, {0, kPavementTop + kPoleHeight / 2, 0}, "steel"),
       shape("Head", "box", {0.45, 1.3, 0.45}, {0, top + 0.45, 0}, "boost_frame"),
       shape("Red", "box", {0.5, 0.32, 0.5}, {0, top + 0.85, 0}, "lamp_red_on"),
       shape("Yellow", "box", {0.5, 0.32, 0.5}, {0, top + 0.45, 0}, "lamp_yellow_on"),
       shape("Green", "box", {0.5, 0.32, 0.5}, {0, top + 0.05, 0}, "lamp_green_on")});
  return Json{{"name", name},
              {"position", vec(at)},
              {"components", Json::array({std::move(signal)})},
              {"children", std::move(children)}};
}

}  // namespace

Json signalPosts(const std::string& junctionPath, int lx, int lz) {
  const double hx = width(lx) / 2 + kCornerSetBack, hz = width(lz) / 2 + kCornerSetBack;
  // Posts sit in the junction marker's space (its centre at the crossing).
  return Json::array(
      {post(junctionPath, "SignalSE", {hx, 0, -hz}, true), post(junctionPath, "SignalNW", {-hx, 0, hz}, true),
       post(junctionPath, "SignalSW", {-hx, 0, -hz}, false), post(junctionPath, "SignalNE", {hx, 0, hz}, false)});
}

}  // namespace citygen
