// Where each career level's jobs are: truck starts and patches in driving
// lanes, drum and bucket spawns in parking lanes (one in each quarter of the
// town, different for every level), containers on open lots, the drop zone
// at a junkyard outside the ring, fires on roofs. Parked cars keep clear of
// where the vehicles start and of the way in to every site.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "career/level_plan.h"  // the levels' own plans: standard headers only
#include "city.h"

namespace citygen {

namespace {

constexpr double kOnRoad = kRoadTop, kTruckRide = 0.7;  // a truck's origin over the road
constexpr double kLotTop = 0.1;                         // the open lots' surface
constexpr double kHold = 10;                            // parking lane held clear either side of a spawn
constexpr double kStartHold = 15;                       // no parked car nearer a vehicle's start
constexpr double kApproachHold = 3;                     // a parked car's body keeps this far off the way in to a site

using dc::levels::Job;

// Zero-based levels with the job in one of their stages, in level order.
constexpr int countWith(Job job) {
  int n = 0;
  for (int k = 0; k < dc::levels::kLevels; ++k) n += dc::levels::levelHas(k + 1, job) ? 1 : 0;
  return n;
}
template <int N>
constexpr std::array<int, N> levelsWith(Job job) {
  std::array<int, N> out{};
  std::size_t n = 0;
  for (int k = 0; k < dc::levels::kLevels; ++k)
    if (dc::levels::levelHas(k + 1, job)) out[n++] = k;
  return out;
}
static_assert(dc::levels::kLevels == kLevels);
constexpr auto kSweepLevels = levelsWith<countWith(Job::Patches)>(Job::Patches);
constexpr auto kHeliLevels = levelsWith<countWith(Job::Delivery)>(Job::Delivery);

Rect heldArea(const LaneSpot& s) {
  const bool eastWest = s.heading == 90 || s.heading == 270;
  const double along = kHold, across = 2;
  return eastWest ? Rect{s.position.x - along, s.position.z - across, s.position.x + along, s.position.z + across}
                  : Rect{s.position.x - across, s.position.z - along, s.position.x + across, s.position.z + along};
}

Rect startArea(const Vec3& at) { return {at.x - kStartHold, at.z - kStartHold, at.x + kStartHold, at.z + kStartHold}; }

// The roads' surface: every street piece and every junction, kerb to kerb.
std::vector<Rect> roadAreas() {
  std::vector<Rect> out;
  for (const Piece& p : allPieces()) out.push_back(p.area());
  for (int lx = 0; lx < kLines; ++lx)
    for (int lz = 0; lz < kLines; ++lz) {
      const double x = kLine[static_cast<std::size_t>(lx)], z = kLine[static_cast<std::size_t>(lz)];
      const double hx = width(lx) / 2, hz = width(lz) / 2;
      out.push_back({x - hx, z - hz, x + hx, z + hz});
    }
  return out;
}

// The ways in to a site, held clear: the straight line from the nearest
// point of the roads to the site (from each, where several are as near), as
// a box widened by the hold on every side; on a road, the site's own spot.
void holdApproach(City& city, const std::vector<Rect>& roads, const Vec3& site) {
  constexpr double kTie = 0.01;  // m: points this much farther count as as near
  const auto nearestOn = [&](const Rect& r) {
    return std::pair{std::clamp(site.x, r.x0, r.x1), std::clamp(site.z, r.z0, r.z1)};
  };
  const auto distance = [&](const std::pair<double, double>& p) {
    return std::hypot(p.first - site.x, p.second - site.z);
  };
  double nearest = std::numeric_limits<double>::infinity();
  for (const Rect& r : roads) nearest = std::min(nearest, distance(nearestOn(r)));
  for (const Rect& r : roads) {
    const auto [x, z] = nearestOn(r);
    if (distance({x, z}) > nearest + kTie) continue;
    city.keepClear.push_back(
        Rect{std::min(x, site.x), std::min(z, site.z), std::max(x, site.x), std::max(z, site.z)}.shrunk(
            -kApproachHold));
  }
}

// Holds the parking lanes clear by every level's starts and on the way in to
// each of its sites (the patches lie in the driving lanes themselves).
void holdStartsAndApproaches(City& city) {
  const std::vector<Rect> roads = roadAreas();
  city.keepClear.push_back(startArea(kHelipad));
  holdApproach(city, roads, {kYardX, 0, kYardZ});
  for (int level = 0; level < kLevels; ++level) {
    const LevelSites& s = city.levels[static_cast<std::size_t>(level)];
    city.keepClear.push_back(startArea(s.truck1.position));
    city.keepClear.push_back(startArea(s.truck2.position));
    for (const LaneSpot& sp : s.spawns) holdApproach(city, roads, sp.position);
    for (const Vec3& c : s.containers) holdApproach(city, roads, c);
    if (!s.dropZone) continue;
    holdApproach(city, roads, *s.dropZone);
    if (dc::levels::levelHas(level + 1, Job::SecondDelivery)) {
      const Vec3 second{s.dropZone->x, s.dropZone->y, s.dropZone->z + kSecondDropZoneNorth};
      holdApproach(city, roads, second);
    }
  }
}

template <class T>
void shuffle(std::vector<T>& v, Random& rng) {
  for (std::size_t i = v.size(); i > 1; --i)
    std::swap(v[i - 1], v[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
}

// Mid-piece parking spots on both kerbs, by quarter of the town (SW, SE, NE, NW).
std::array<std::vector<LaneSpot>, 4> spawnCandidates(const City& city) {
  std::array<std::vector<LaneSpot>, 4> out;
  for (const Piece& p : allPieces()) {
    if (p.bridge()) continue;
    for (double side : {-1.0, 1.0}) {
      const LaneSpot s = laneSpot(p.axis, p.line, (p.start() + p.end()) / 2, side * kParkingOffset, kOnRoad);
      if (!city.clear(heldArea(s))) continue;
      const bool east = s.position.x > 0, north = s.position.z > 0;
      out[north ? (east ? 2 : 3) : (east ? 1 : 0)].push_back(s);
    }
  }
  return out;
}

// A sweep route: patches mid-piece along one lane of one street, the extra
// ones 25 m further on in the first pieces.
std::vector<LaneSpot> patchRoute(Axis axis, int line, double offset, int count) {
  std::vector<LaneSpot> out;
  for (int round = 0; static_cast<int>(out.size()) < count; ++round)
    for (int seg = 0; seg + 1 < kLines && static_cast<int>(out.size()) < count; ++seg) {
      const Piece p{axis, line, seg};
      const double along = (p.start() + p.end()) / 2 + (round == 0                                   ? 0
                                                        : (offset > 0) == (axis == Axis::NorthSouth) ? 25
                                                                                                     : -25);
      out.push_back(laneSpot(axis, line, along, offset, kOnRoad));
    }
  return out;
}

Vec3 lotCentre(const City& city, int ix, int iz) {
  const Block& b = city.block(ix, iz);
  return {b.lot.cx(), kLotTop, b.lot.cz()};
}

}  // namespace

void chooseSites(City& city) {
  // The yard's frontage and the slipway's dropped kerb take no parked car or spawn.
  const Block& yard = city.block(5, 0);
  city.keepClear.push_back(yard.area.shrunk(-10));
  city.keepClear.push_back(
      {kSlipwayX - kSlipwayWidth / 2 - 4, 100, kSlipwayX + kSlipwayWidth / 2 + 4, 100 + kStreetWidth});

  Random rng(kSeed + 1);
  auto candidates = spawnCandidates(city);
  for (auto& quarter : candidates) shuffle(quarter, rng);
  for (int level = 0; level < kLevels; ++level) {
    LevelSites& s = city.levels[static_cast<std::size_t>(level)];
    s.truck1 = laneSpot(Axis::NorthSouth, 5, -150, kLaneOffset, kTruckRide);  // avenue x = 200, northbound
    s.truck2 = laneSpot(Axis::NorthSouth, 4, -150, kLaneOffset, kTruckRide);  // avenue x = 100, northbound
    for (const auto& quarter : candidates)
      s.spawns.push_back(quarter[static_cast<std::size_t>(level) % quarter.size()]);
  }
  // The first drum of the first level stands a short drive ahead of the
  // truck's start, on its own avenue: a new player's first job.
  city.levels[0].spawns[0] = laneSpot(Axis::NorthSouth, 5, -50, kParkingOffset, kOnRoad);
  for (LevelSites& s : city.levels)
    for (const LaneSpot& sp : s.spawns) city.keepClear.push_back(heldArea(sp));

  struct Route {
    Axis axis;
    int line;
    double offset;
    int count;
  };
  const Route routes[] = {
      {Axis::EastWest, 3, -kLaneOffset, 6},    // z = 0, eastbound
      {Axis::NorthSouth, 2, kLaneOffset, 7},   // x = -100, northbound, over the river
      {Axis::EastWest, 2, kLaneOffset, 6},     // z = -100, westbound
      {Axis::NorthSouth, 4, -kLaneOffset, 8},  // x = 100, southbound
      {Axis::EastWest, 5, -kLaneOffset, 9},    // z = 200, eastbound
  };
  static_assert(std::extent_v<decltype(routes)> == kSweepLevels.size(), "a route for every sweeping level");
  for (std::size_t i = 0; i < std::size(kSweepLevels); ++i)
    city.levels[static_cast<std::size_t>(kSweepLevels[i])].patches =
        patchRoute(routes[i].axis, routes[i].line, routes[i].offset, routes[i].count);

  struct Lot {
    int ix, iz;
  };
  const Lot plazaA{2, 2}, plazaB{4, 5}, parkA{1, 3}, parkB{3, 5}, parkC{5, 3}, carParkA{3, 1}, carParkB{0, 5};
  const Lot containers[][2] = {
      {plazaA, parkA}, {parkB, carParkA}, {plazaB, parkC}, {carParkB, plazaA}, {parkA, plazaB}};
  static_assert(std::extent_v<decltype(containers)> == kHeliLevels.size(), "containers for every helicopter level");
  for (std::size_t i = 0; i < std::size(kHeliLevels); ++i) {
    LevelSites& s = city.levels[static_cast<std::size_t>(kHeliLevels[i])];
    for (const Lot& l : containers[i]) s.containers.push_back(lotCentre(city, l.ix, l.iz));
    const Vec3 j = kJunkyards[i % kJunkyards.size()];
    s.dropZone = Vec3{j.x, kLotTop, j.z};
  }

  Random fires(kSeed + 2);
  for (LevelSites& s : city.levels)
    for (int n = 0; n < 2; ++n) {
      const Building& b =
          city.buildings[static_cast<std::size_t>(fires.below(static_cast<int>(city.buildings.size())))];
      s.fires.push_back({b.footprint.cx(), b.height, b.footprint.cz()});
    }

  holdStartsAndApproaches(city);
}

namespace {

Json spots(const std::string& name, const std::vector<LaneSpot>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(marker(std::to_string(i), list[i].position, list[i].heading));
  return group(name, std::move(out));
}

Json points(const std::string& name, const std::vector<Vec3>& list) {
  std::vector<Json> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(marker(std::to_string(i), list[i]));
  return group(name, std::move(out));
}

}  // namespace

Json sites(const City& city) {
  std::vector<Json> levels;
  for (int k = 0; k < kLevels; ++k) {
    const LevelSites& s = city.levels[static_cast<std::size_t>(k)];
    std::vector<Json> parts;
    parts.push_back(marker("Truck1Start", s.truck1.position, s.truck1.heading));
    parts.push_back(marker("Truck2Start", s.truck2.position, s.truck2.heading));
    parts.push_back(spots("SpawnPoints", s.spawns));
    if (!s.patches.empty()) parts.push_back(spots("Patches", s.patches));
    if (!s.containers.empty()) parts.push_back(points("Containers", s.containers));
    if (s.dropZone) parts.push_back(marker("DropZone", *s.dropZone));
    parts.push_back(points("Fires", s.fires));
    levels.push_back(group("Level" + std::to_string(k + 1), std::move(parts)));
  }
  // The top of the slipway, facing down it into the water.
  levels.push_back(marker("Slipway", {kSlipwayX, 0, 100 + kStreetWidth / 2 + kPavementWidth}));
  return group("Sites", std::move(levels));
}

}  // namespace citygen
