#pragma once
// The career city as the generator lays it out: metres, x east, z north, y up,
// the ground's top at y = 0. Each part of the town is one function returning
// root objects (or children of one) for the scene file.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace citygen {

using Json = nlohmann::ordered_json;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// An axis-aligned rectangle on the ground (x0 < x1, z0 < z1).
struct Rect {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  double cx() const { return (x0 + x1) / 2; }
  double cz() const { return (z0 + z1) / 2; }
  double width() const { return x1 - x0; }
  double depth() const { return z1 - z0; }
  Rect shrunk(double by) const { return {x0 + by, z0 + by, x1 - by, z1 - by}; }
  bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  bool contains(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// ---- the street grid -------------------------------------------------------------------

inline constexpr int kLines = 7;
inline constexpr std::array<double, kLines> kLine = {-300, -200, -100, 0, 100, 200, 300};
inline constexpr double kStreetWidth = 16, kRingWidth = 20;
inline constexpr double kLaneOffset = 3;       // driving lane centre from the centre line
inline constexpr double kParkingOffset = 6.5;  // parking lane centre from the centre line
inline constexpr double kPavementWidth = 3;
inline constexpr double kPavementTop = 0.2;
inline constexpr double kRoadTop = 0.05, kRoadThickness = 0.1;
inline constexpr double kWorldHalf = 700;  // the ground reaches this far from the centre
inline constexpr double kRiverSouth = 125, kRiverNorth = 175;
inline constexpr double kWaterTop = -0.5, kRiverBed = -4;

inline bool isRing(int line) { return line == 0 || line == kLines - 1; }
inline double width(int line) { return isRing(line) ? kRingWidth : kStreetWidth; }
// The cell row (between lines 4 and 5, z 100..200) the river runs through.
inline constexpr int kRiverRow = 4;

// A street: the line x = kLine[line] (runs north-south) or z = kLine[line] (east-west).
enum class Axis { NorthSouth, EastWest };

// A straight piece of street between junctions `seg` and `seg + 1` of its line.
struct Piece {
  Axis axis;
  int line;
  int seg;
  bool bridge() const { return axis == Axis::NorthSouth && seg == kRiverRow; }
  // Distance along the street from the centre line of the cross street
  // `seg` to the piece's ends (the junction edges).
  double start() const { return kLine[seg] + width(seg) / 2; }
  double end() const { return kLine[seg + 1] - width(seg + 1) / 2; }
  double length() const { return end() - start(); }
  Rect area() const;
};
std::vector<Piece> allPieces();

// A point on a street `along` metres from the start of the line's axis
// (x for east-west streets, z for north-south ones) and `offset` metres to
// one side of the centre line (east or north positive), with the heading of
// the traffic on that side (keep right), in degrees clockwise from north.
struct LaneSpot {
  Vec3 position;
  double heading = 0;
};
LaneSpot laneSpot(Axis axis, int line, double along, double offset, double y);

// ---- blocks ------------------------------------------------------------------------------

enum class BlockKind { Buildings, Rail, Park, CarPark, Plaza, River, Yard };

struct Block {
  int ix = 0, iz = 0;  // cell between lines ix..ix+1 (x) and iz..iz+1 (z)
  BlockKind kind = BlockKind::Buildings;
  Rect area;  // kerb to kerb
  Rect lot;   // inside the pavements
  bool hasPavement() const { return kind != BlockKind::Yard; }
};

// A building's box: footprint, height and facade material.
struct Building {
  Rect footprint;
  double height = 0;
  std::string prefab;
};

// Small deterministic random numbers (the same on every platform and library).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  double between(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_;
};

// The markers of one career level.
struct LevelSites {
  LaneSpot truck1, truck2;        // driving lanes
  std::vector<LaneSpot> spawns;   // parking lanes
  std::vector<LaneSpot> patches;  // driving lanes
  std::vector<Vec3> containers;   // open lots
  std::optional<Vec3> dropZone;   // a junkyard
  std::vector<Vec3> fires;        // building roofs
};

// Everything the parts share: the blocks, the buildings placed on them, the
// level sites, and places that props and traffic keep clear of.
struct City {
  std::vector<Block> blocks;
  std::vector<Building> buildings;
  std::array<LevelSites, 10> levels;
  std::vector<Rect> keepClear;  // parking-lane stretches held for sites, the gate, the slipway
  const Block& block(int ix, int iz) const;
  bool clear(const Rect& r) const;
};

inline constexpr std::uint64_t kSeed = 20240611;

City layOut();
// Picks every level's sites on a laid-out city and holds their stretches clear.
void chooseSites(City& city);

// ---- where the sites are ---------------------------------------------------------------

inline constexpr int kLevels = 10;
// The slipway: a dropped kerb on the street z = 100 and a ramp into the water.
inline constexpr double kSlipwayX = -50, kSlipwayWidth = 12;
// The garbage yard's block and its gate's street.
inline constexpr double kYardX = 250, kYardZ = -250, kYardSize = 80, kGateWidth = 16;
// The railway crosses the avenue x = -200 on a bridge at z = -250.
inline constexpr double kRailX = -200, kRailZ = -250, kRailClearance = 7, kRailHalfLength = 86;
// The junkyards outside the ring, where the helicopter drops containers.
inline const std::array<Vec3, 2> kJunkyards = {Vec3{-430, 0, -150}, Vec3{430, 0, 250}};
// Where the helicopter waits: open grass south of the ring road.
inline const Vec3 kHelipad{0, 1.2, -380};
// Level 7's second drop zone stands this far north of its first.
inline constexpr double kSecondDropZoneNorth = 40;

// ---- scene objects ------------------------------------------------------------------

Json vec(double x, double y, double z);
Json vec(const Vec3& v);
// An instance of a prefab at a position, optionally scaled and turned about y.
Json instance(const std::string& prefab, const std::string& name, const Vec3& at,
              std::optional<Vec3> scale = std::nullopt, double yaw = 0);
// An empty object (a marker) at a position, turned about y.
Json marker(const std::string& name, const Vec3& at, double yaw = 0);
Json group(const std::string& name, std::vector<Json> children);
// The scene file's text: one object a line where it helps a diff.
std::string sceneText(const Json& scene);

// The parts, each a root object of the scene.
Json ground(const City& city);
Json edges(const City& city);
Json streets(const City& city);
Json blocks(const City& city);
Json river(const City& city);
Json railway(const City& city);
Json yardSite(const City& city);
Json props(const City& city);
Json traffic(const City& city);
Json junkyards(const City& city);
Json sites(const City& city);
Json sceneCamera(const City& city);
Json canvas();
// Paint on the roads (markings.cpp), visual only: the last root of each city scene.
Json laneMarkings(const City& city);
// The signal posts of the junction at lines (lx, lz) whose object is at
// `junctionPath` (signals.cpp), children of its light marker.
Json signalPosts(const std::string& junctionPath, int lx, int lz);
// The game's own objects (career manager, vehicles, level objects); empty
// until the levels are wired.
std::vector<Json> gameObjects(const City& city);

// The city's parts, in scene order, before any scene's own objects.
std::vector<Json> cityParts(const City& city);
Json careerScene();
// The free-mode scene: the same city with free mode's objects (free_mode.cpp).
Json freeModeScene();

}  // namespace citygen
