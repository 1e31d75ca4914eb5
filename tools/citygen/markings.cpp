// Lane markings: paint on the road slabs, visual only (no collider, no tag),
// so nothing the vehicles or the navigation read changes. Each straight
// piece gets a dashed centre line and a solid line either side between the
// driving lane and the parking lane; junctions stay clear.
#include <cmath>
#include <string>

#include "city.h"

namespace citygen {

namespace {

constexpr double kPaintThickness = 0.02;
constexpr double kPaintY = kRoadTop + kPaintThickness / 2;  // sits on the slab's top
constexpr double kDash = 3, kDashPitch = 9, kLineWidth = 0.2;
constexpr double kEdgeLine = (kLaneOffset + kParkingOffset) / 2;  // between the lanes

// A strip of paint `length` long along the street's axis, `across` wide.
Json paint(const std::string& name, Axis axis, int line, double along, double offset, double length, double across) {
  const Vec3 at = laneSpot(axis, line, along, offset, kPaintY).position;
  const Vec3 size =
      axis == Axis::EastWest ? Vec3{length, kPaintThickness, across} : Vec3{across, kPaintThickness, length};
  Json renderer{{"type", "Renderer"},
                {"fields", {{"mesh", "box"}, {"meshSize", vec(size)}, {"materials", Json::array({"road_marking"})}}}};
  return Json{{"name", name}, {"position", vec(at)}, {"components", Json::array({std::move(renderer)})}};
}

Json pieceMarkings(const Piece& p) {
  std::vector<Json> out;
  const double mid = (p.start() + p.end()) / 2;
  out.push_back(paint("EdgeA", p.axis, p.line, mid, kEdgeLine, p.length(), kLineWidth));
  out.push_back(paint("EdgeB", p.axis, p.line, mid, -kEdgeLine, p.length(), kLineWidth));
  const int dashes = static_cast<int>(std::floor((p.length() - kDash) / kDashPitch)) + 1;
  const double first = mid - (dashes - 1) * kDashPitch / 2;
  for (int i = 0; i < dashes; ++i)
    out.push_back(paint("Dash" + std::to_string(i), p.axis, p.line, first + i * kDashPitch, 0, kDash, kLineWidth));
  const char* prefix = p.axis == Axis::NorthSouth ? "X" : "Z";
  return group(
      prefix + std::to_string(static_cast<int>(kLine[static_cast<std::size_t>(p.line)])) + "_" + std::to_string(p.seg),
      std::move(out));
}

}  // namespace

Json laneMarkings(const City&) {
  std::vector<Json> out;
  for (const Piece& p : allPieces()) out.push_back(pieceMarkings(p));
  return group("LaneMarkings", std::move(out));
}

}  // namespace citygen
