// The town's traffic: parked cars in the parking lanes, never where a site,
// the yard's gate or the slipway needs the kerb, nor on a bridge; and moving
// cars, each block loop clockwise round its block on the lanes beside it.
// Keeping right and turning right only, every loop has its own lanes and its
// own corner of each junction, so no two loops ever cross. Where a loop
// arrives at a junction it stops for that junction's lights.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "city.h"

namespace citygen {

namespace {

constexpr double kCarLength = 4.5, kCarWidth = 2, kSlot = 12;
constexpr double kRoadLevel = kRoadTop;
constexpr int kArcPoints = 4;  // waypoints inside each rounded corner, its ends besides
constexpr int kSideSlots = 3;  // waypoints along each straight side, where cars may start

const std::string kTrafficRoot = "Traffic";
const std::string kManagerPath = kTrafficRoot + "/LightManager";

// The blocks whose loops carry cars: the four whose lanes the trucks' ways
// to the levels' jobs and the yard touch least (only where they cross a
// street beside them), so the player's truck seldom meets a moving car.
struct LoopBlock {
  int ix, iz, cars;
};
constexpr LoopBlock kLoops[] = {{1, 3, 5}, {0, 5, 5}, {4, 5, 5}, {5, 5, 5}};

// Whether the kerb on that side of the piece has a pavement (the yard's block has none).
bool kerbHasPavement(const City& city, const Piece& p, double side) {
  const int cell = side > 0 ? p.line : p.line - 1;  // the block row or column on that side
  if (cell < 0 || cell >= kLines - 1) return true;  // outside the ring: the outer footway
  const Block& b = p.axis == Axis::EastWest ? city.block(p.seg, cell) : city.block(cell, p.seg);
  return b.hasPavement();
}

Rect carArea(Axis axis, const Vec3& at) {
  const double hl = kCarLength / 2, hw = kCarWidth / 2;
  return axis == Axis::EastWest ? Rect{at.x - hl, at.z - hw, at.x + hl, at.z + hw}
                                : Rect{at.x - hw, at.z - hl, at.x + hw, at.z + hl};
}

Json parkedCars(const City& city) {
  Random rng(kSeed + 7);
  std::vector<Json> cars;
  for (const Piece& p : allPieces()) {
    if (p.bridge()) continue;
    for (double side : {-1.0, 1.0}) {
      if (!kerbHasPavement(city, p, side)) continue;
      for (double along = p.start() + 10; along <= p.end() - 10; along += kSlot) {
        if (rng.below(100) >= 30) continue;
        const LaneSpot s = laneSpot(p.axis, p.line, along, side * kParkingOffset, 0);
        if (!city.clear(carArea(p.axis, s.position))) continue;
        cars.push_back(instance("TrafficCar", "ParkedCar", s.position, std::nullopt, s.heading));
      }
    }
  }
  return group("Parked", std::move(cars));
}

Json component(const std::string& type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }

std::string junctionName(int lx, int lz) { return "Junction_" + std::to_string(lx) + "_" + std::to_string(lz); }
std::string loopName(const LoopBlock& b) { return "Block_" + std::to_string(b.ix) + "_" + std::to_string(b.iz); }

// One waypoint of a loop; a stop line where it meets junction (lx, lz) on a
// street of the given axis.
struct Waypoint {
  double x, z;
  int stopAt[2] = {-1, -1};  // the junction's line indices, or none
  bool northSouth = false;
  bool slot = false;  // a car may start here
};

// A clockwise loop round block (ix, iz) on the lanes beside it. Corners go in
// clockwise order NE, SE, SW, NW; each is the quarter of its junction nearest
// the block, rounded from the junction's edge on the way in to its edge on
// the way out.
std::vector<Waypoint> loopPoints(int ix, int iz) {
  struct Corner {
    int lx, lz;         // the junction's lines
    double sx, sz;      // from the junction's centre toward the block
    bool inNorthSouth;  // the loop arrives on the north-south street
  };
  const Corner corners[] = {
      {ix + 1, iz + 1, -1, -1, false},  // NE: arriving eastbound
      {ix + 1, iz, -1, 1, true},        // SE: arriving southbound
      {ix, iz, 1, 1, false},            // SW: arriving westbound
      {ix, iz + 1, 1, -1, true},        // NW: arriving northbound
  };
  std::vector<Waypoint> out;
  for (std::size_t k = 0; k < std::size(corners); ++k) {
    const Corner& c = corners[k];
    const double cx = kLine[static_cast<std::size_t>(c.lx)], cz = kLine[static_cast<std::size_t>(c.lz)];
    const double hx = width(c.lx) / 2, hz = width(c.lz) / 2;  // the junction's half sizes
    // The arc's centre: the junction's corner on the block's side; its radii
    // reach from there to the lanes.
    const double ox = cx + c.sx * hx, oz = cz + c.sz * hz;
    const double rx = hx - kLaneOffset, rz = hz - kLaneOffset;
    // Arriving on the east-west street the arc starts on the lane z = cz + sz*3
    // (at the junction's x edge) and ends on the lane x = cx + sx*3.
    for (int i = 0; i <= kArcPoints + 1; ++i) {
      const double t = (std::numbers::pi / 2) * i / (kArcPoints + 1);
      Waypoint w{};
      if (!c.inNorthSouth) {
        w.x = ox - c.sx * rx * std::sin(t);
        w.z = oz - c.sz * rz * std::cos(t);
      } else {
        w.x = ox - c.sx * rx * std::cos(t);
        w.z = oz - c.sz * rz * std::sin(t);
      }
      if (i == 0) {
        w.stopAt[0] = c.lx;
        w.stopAt[1] = c.lz;
        w.northSouth = c.inNorthSouth;
      }
      out.push_back(w);
    }
    // The straight side to the next corner's stop line, with start slots.
    const Corner& n = corners[(k + 1) % std::size(corners)];
    const double nx = kLine[static_cast<std::size_t>(n.lx)], nz = kLine[static_cast<std::size_t>(n.lz)];
    const Waypoint from = out.back();  // a copy: the pushes below move the vector
    const double tx = n.inNorthSouth ? from.x : nx + n.sx * width(n.lx) / 2;
    const double tz = n.inNorthSouth ? nz + n.sz * width(n.lz) / 2 : from.z;
    for (int i = 1; i <= kSideSlots; ++i) {
      const double f = static_cast<double>(i) / (kSideSlots + 1);
      Waypoint w{};
      w.x = from.x + (tx - from.x) * f;
      w.z = from.z + (tz - from.z) * f;
      w.slot = true;
      out.push_back(w);
    }
  }
  return out;
}

// The lights of every junction a loop stops at, one group each, their
// cycles shifted so neighbouring junctions do not switch together.
Json lights(const std::vector<std::pair<int, int>>& junctions) {
  std::vector<Json> out;
  for (const auto& [lx, lz] : junctions) {
    const double offset = (lx * 17 + lz * 11) % 60;
    Json j =
        marker(junctionName(lx, lz), {kLine[static_cast<std::size_t>(lx)], 0, kLine[static_cast<std::size_t>(lz)]});
    j["components"] = Json::array({component("TrafficLightGroup", {{"manager", kManagerPath}, {"offset", offset}})});
    j["children"] = signalPosts(kTrafficRoot + "/Lights/" + junctionName(lx, lz), lx, lz);
    out.push_back(std::move(j));
  }
  return group("Lights", std::move(out));
}

Json route(const LoopBlock& b, const std::vector<Waypoint>& points) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Waypoint& w = points[i];
    Json j = marker(std::to_string(i), {w.x, kRoadLevel, w.z});
    if (w.stopAt[0] >= 0)
      j["components"] = Json::array(
          {component("TrafficStopLine", {{"group", kTrafficRoot + "/Lights/" + junctionName(w.stopAt[0], w.stopAt[1])},
                                         {"northSouth", w.northSouth}})});
    out.push_back(std::move(j));
  }
  return group(loopName(b), std::move(out));
}

// The cars of one loop, spread evenly over its start slots.
void loopCars(const LoopBlock& b, const std::vector<Waypoint>& points, Random& rng, std::vector<Json>& cars) {
  std::vector<int> slots;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].slot) slots.push_back(static_cast<int>(i));
  const std::string routePath = kTrafficRoot + "/Routes/" + loopName(b);
  for (int k = 0; k < b.cars; ++k) {
    const int at = slots[static_cast<std::size_t>(k) * slots.size() / static_cast<std::size_t>(b.cars)];
    const Waypoint& w = points[static_cast<std::size_t>(at)];
    Json car = instance("MovingTrafficCar", loopName(b) + "_Car" + std::to_string(k), {w.x, kRoadLevel, w.z});
    const double speed = 8 + rng.below(5) * 0.5;  // 8 .. 10 m/s
    car["overrides"] = Json::array({Json{{"component", "WaypointMover"},
                                         {"fields", {{"route", routePath}, {"startWaypoint", at}, {"speed", speed}}}}});
    cars.push_back(std::move(car));
  }
}

}  // namespace

Json traffic(const City& city) {
  std::vector<std::pair<int, int>> junctions;
  std::vector<Json> routes, cars;
  Random rng(kSeed + 8);
  for (const LoopBlock& b : kLoops) {
    const std::vector<Waypoint> points = loopPoints(b.ix, b.iz);
    for (const Waypoint& w : points) {
      const std::pair<int, int> j{w.stopAt[0], w.stopAt[1]};
      if (w.stopAt[0] >= 0 && std::find(junctions.begin(), junctions.end(), j) == junctions.end())
        junctions.push_back(j);
    }
    routes.push_back(route(b, points));
    loopCars(b, points, rng, cars);
  }
  Json manager{{"name", "LightManager"},
               {"components", Json::array({component("TrafficLightManager", Json::object())})}};
  std::vector<Json> parts;
  parts.push_back(parkedCars(city));
  parts.push_back(std::move(manager));
  parts.push_back(lights(junctions));
  parts.push_back(group("Routes", std::move(routes)));
  parts.push_back(group("Cars", std::move(cars)));
  return group(kTrafficRoot, std::move(parts));
}

}  // namespace citygen
