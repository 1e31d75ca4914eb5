// The arrows on the way in to the garbage yard: a chain of flat markers on
// the ground from the gate to each truck's bay, and over the gate a pointer
// that looks at the drum truck's bay. The chains turn their markers when
// they start (each heads to the next and lies flat on what is under it), so
// the generator only says where the markers stand.
#include <string>
#include <vector>

#include "game_parts.h"

namespace citygen {

namespace {

const std::string kYardArrows = "YardArrows";
constexpr double kMarkerHeight = 0.25;  // over the driveway: the markers' ray finds it below
constexpr double kPointerHeight = 7;    // over the gate, above the trucks' roofs

// A chain named `name` through `points` (x, z on the ground), in order.
Json chain(const std::string& name, const std::vector<Vec3>& points) {
  const std::string path = kYardArrows + "/" + name;
  Json list = Json::array();
  std::vector<Json> markers;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Json m = instance("ArrowMarker", std::to_string(i), {points[i].x, kMarkerHeight, points[i].z});
    m["overrides"] = Json::array({fieldsOverride("", "DrawnArrow", {{"m_DrawArrow", path}})});
    markers.push_back(std::move(m));
    list.push_back(path + "/" + std::to_string(i));
  }
  Json c = group(name, std::move(markers));
  c["components"] = Json::array({component("DrawArrow", {{"Points", list}})});
  return c;
}

}  // namespace

Json yardArrows() {
  // The yard is turned half round: its local (x, z) is (kYardX - x, kYardZ - z)
  // here. The gate is at z = kYardZ + kYardSize / 2; the drum truck's bay to
  // the east, the bucket truck's to the west, 26 m in from the middle.
  const double gate = kYardZ + kYardSize / 2;
  struct Step {
    double across, in;  // metres east of the gate's middle (for the drum truck) and in from the gate
  };
  constexpr Step kWay[] = {{4, -6}, {4, 6}, {4, 18}, {7, 30}, {11, 40}, {15, 50}};
  auto way = [&](double side) {
    std::vector<Vec3> out;
    for (const Step& s : kWay) out.push_back({kYardX + side * s.across, 0, gate - s.in});
    return out;
  };
  Json pointer{{"prefab", "ArrowPointer"},
               {"name", "GatePointer"},
               {"position", vec(kYardX, kPointerHeight, gate + 6)},
               {"overrides",
                Json::array({fieldsOverride("", "ArrowDirection", {{"objectToLookAt", kYard + "/Truck1BayPose"}})})}};
  return group(kYardArrows, {chain("Truck1", way(1)), chain("Truck2", way(-1)), pointer});
}

}  // namespace citygen
