#pragma once
// The top-down picture of a scene (north up, x to the right): what the scene
// holds, read from its colliders and marked objects; the square frame that
// maps metres to pixels, on what stands on the ground; and the drawing of
// areas, markers, a level's stops, the legend, the north arrow and the scale
// bar.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/map_canvas.h"
#include "career/level_stops.h"
#include "platform/core/math.h"

namespace dc {
class Collider;
class Scene;
}  // namespace dc

namespace dc::map {

// What a shape on the picture stands for. Areas first, in draw order, then
// the markers drawn over them.
enum class Kind : std::uint8_t {
  Ground,
  Water,
  Road,
  Pavement,
  Building,
  Obstacle,
  TrafficCar,
  Trigger,  // any other trigger volume, drawn as an outline
  Vehicle,
  BinSite,
  BucketSite,
  Patch,
  Container,
  DropZone,
  Yard,
};
inline constexpr int kKindCount = static_cast<int>(Kind::Yard) + 1;
inline constexpr bool isArea(Kind k) { return k <= Kind::Trigger; }

const char* kindLabel(Kind k);
// The kind's colour; things that are inactive in the scene get a lighter shade.
Rgba kindColour(Kind k, bool inactive = false);

inline constexpr Rgba kBackground{236, 236, 228};
inline constexpr Rgba kInk{30, 30, 34};         // text, outlines, the scale bar
inline constexpr Rgba kPaper{255, 255, 255};    // the legend's box
inline constexpr Rgba kRoute{200, 20, 60};      // lines between a level's stops
inline constexpr Rgba kStart{200, 20, 60};      // start disc ("S" in white)
inline constexpr Rgba kJobSite{255, 255, 255};  // job site disc (ringed, numbered)

// A collider's footprint: its outline on the ground (world x, z).
struct Area {
  Kind kind;
  bool inactive;
  std::vector<Vec2> outline;  // convex, world x and z
};

// A marked object at its world position (x, z), facing `heading` (x, z).
struct Marker {
  Kind kind;
  bool inactive;
  Vec2 at;
  Vec2 heading{0, 1};
};

struct Bounds {
  Vec2 min{std::numeric_limits<float>::max()};
  Vec2 max{std::numeric_limits<float>::lowest()};
  void add(Vec2 p);
  void add(const Bounds& b);
  bool empty() const noexcept { return min.x > max.x; }
  Vec2 extent() const noexcept { return empty() ? Vec2(0) : max - min; }
};

struct MapContents {
  std::vector<Area> areas;  // in draw order
  std::vector<Marker> markers;
  Bounds bounds;  // of everything above
};

// The world footprint (x, z) of a box, sphere or capsule collider, oriented
// and scaled by its object's world transform; empty for other shapes.
std::vector<Vec2> footprint(const Collider& collider);

// Everything the picture shows of `scene`, active or not.
MapContents readScene(const Scene& scene);

// The world mapped onto a `size` x `size` picture, north up, square metres.
struct MapFrame {
  Vec2 topLeft{0};  // world x and z of the picture's top-left corner
  float metresPerPixel = 1;
  int size = 0;

  // `bounds`, with a margin on every side, fills the `mapWidth` pixels at the
  // picture's left (all of it by default), centred.
  static MapFrame fit(const Bounds& bounds, int size, int mapWidth = 0);
  Vec2 toPixel(Vec2 worldXZ) const noexcept;
  Vec2 toPixel(const Vec3& world) const noexcept { return toPixel(Vec2(world.x, world.z)); }
};

// What the picture is framed on: everything but the ground a scene stands on
// and the walls round its rim. An area is such ground when it spans more
// than half of the scene's extent both ways; it is a rim wall when it lies
// within a thin band along one edge of the scene. A scene with nothing else
// is framed whole.
Bounds standingBounds(const MapContents& contents);

void drawContents(MapCanvas& canvas, const MapFrame& frame, const MapContents& contents);

// How each stop is labelled: "S" for a start, and the job sites 1, 2, 3...
// in visiting order.
std::vector<std::string> stopLabels(std::span<const LevelStop> stops);
// The route through the stops in order, the start(s) and the numbered sites.
void drawStops(MapCanvas& canvas, const MapFrame& frame, std::span<const LevelStop> stops);

// The picture's parts: the map on the left, and a panel on the right with the
// legend at its top and the scale bar at its bottom, so that neither covers
// anything of the map.
struct MapLayout {
  MapFrame frame;  // framed on what stands on the ground and the stops
  int panelLeft;   // the panel's left edge, in pixels
};
MapLayout layoutMap(const MapContents& contents, std::span<const LevelStop> stops, int size);

// The whole picture, drawn over all of `canvas` (square: its width is the size).
void drawMap(MapCanvas& canvas, const MapContents& contents, std::span<const LevelStop> stops);

}  // namespace dc::map
