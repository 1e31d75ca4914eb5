// The street grid: a Junction slab where two streets cross and one straight
// Road (or Bridge, over the river) slab between each pair of neighbouring
// junctions, all with their top at kRoadTop.
#include <string>

#include "city.h"

namespace citygen {

namespace {

std::string fmtLine(double v) { return std::to_string(static_cast<int>(v)); }

Json slab(const std::string& prefab, const Rect& r) {
  return instance(prefab, prefab, {r.cx(), kRoadTop - kRoadThickness / 2, r.cz()},
                  Vec3{r.width(), kRoadThickness, r.depth()});
}

Json junctions() {
  std::vector<Json> out;
  for (int iz = 0; iz < kLines; ++iz)
    for (int ix = 0; ix < kLines; ++ix) {
      const double hx = width(ix) / 2, hz = width(iz) / 2;
      out.push_back(slab("Junction", {kLine[ix] - hx, kLine[iz] - hz, kLine[ix] + hx, kLine[iz] + hz}));
    }
  return group("Junctions", std::move(out));
}

// One street line's pieces, west to east or south to north.
Json street(Axis axis, int line) {
  std::vector<Json> out;
  for (int seg = 0; seg + 1 < kLines; ++seg) {
    const Piece p{axis, line, seg};
    out.push_back(slab(p.bridge() ? "Bridge" : "Road", p.area()));
  }
  const char* prefix = axis == Axis::NorthSouth ? "AvenueX" : "StreetZ";
  return group(prefix + fmtLine(kLine[line]), std::move(out));
}

}  // namespace

Json streets(const City&) {
  std::vector<Json> out;
  out.push_back(junctions());
  for (int line = 0; line < kLines; ++line) out.push_back(street(Axis::NorthSouth, line));
  for (int line = 0; line < kLines; ++line) out.push_back(street(Axis::EastWest, line));
  return group("Streets", std::move(out));
}

// The ground south and north of the river, its top at y = 0; the south quay
// is its own strip with a notch for the slipway.
Json ground(const City&) {
  const double southEdge = kLine[kRiverRow] + kStreetWidth / 2 + kPavementWidth;  // the quay's street side
  auto box = [](const std::string& name, const Rect& r, double top, double depth) {
    return instance("Ground", name, {r.cx(), top, r.cz()}, Vec3{r.width(), depth, r.depth()});
  };
  std::vector<Json> out;
  out.push_back(box("South", {-kWorldHalf, -kWorldHalf, kWorldHalf, southEdge}, 0, -kRiverBed));
  out.push_back(box("North", {-kWorldHalf, kRiverNorth, kWorldHalf, kWorldHalf}, 0, -kRiverBed));
  out.push_back(box("RiverBed", {-kWorldHalf, southEdge, kWorldHalf, kRiverNorth}, kRiverBed, 2));
  return group("Ground", std::move(out));
}

// The walls round the ground (EdgeWall, their outer faces on its edge, 4 m
// over it), and the fall-back under it for what gets past them: the east
// and west walls cross the river, so they stand on its bed.
Json edges(const City&) {
  constexpr double thickness = 2, height = 4;
  const double at = kWorldHalf - thickness / 2, length = 2 * kWorldHalf;
  auto wall = [&](const std::string& name, const Vec3& p, double yaw) {
    return instance("EdgeWall", name, p, Vec3{length, height - p.y, thickness}, yaw);
  };
  Json walls = Json::array({wall("North", {0, 0, at}, 0), wall("South", {0, 0, -at}, 0),
                            wall("East", {at, kRiverBed, 0}, 90), wall("West", {-at, kRiverBed, 0}, 90)});
  Json bounds{{"type", "WorldBounds"}, {"fields", {{"ground", "Ground"}}}};
  return Json{{"name", "Edges"}, {"components", Json::array({std::move(bounds)})}, {"children", std::move(walls)}};
}

}  // namespace citygen
