/*
 * Turns a scene into a top-down picture in two stages. readScene walks the object tree and
 * collects coloured outlines from colliders and point markers from components, tags and names,
 * growing the bounds as it goes. drawMap then asks layoutMap for a frame that fits those bounds
 * and the stops beside a legend panel, and paints areas, markers, route and panel in that order,
 * later ones on top. World x and z become picture x and y with north up, and sizes of signs and
 * text scale with the picture.
 */
#include "app/map_picture.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"

namespace dc::map {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr int kCircleSegments = 16;
constexpr float kMargin = 0.05f;  // of the framed extent, on each side
constexpr float kMinExtent = 20;  // metres: a frame is never smaller
constexpr float kInactiveShade = 0.55f;

// Ground and pavement carry no tag of their own: they are known by name, or
// by where their top lies (the ground's at y = 0, a pavement's at y = 0.2).
constexpr std::array kGroundNames{std::string_view("Ground"), std::string_view("Terrain")};
constexpr std::array kPavementNames{std::string_view("Pavement"), std::string_view("Sidewalk")};
constexpr float kGroundTop = 0, kPavementTop = 0.2f, kTopTolerance = 0.02f, kPavementMaxThickness = 0.6f;

// Components that mark an object, by class name (a class derived from one
// marks it too).
struct MarkerClass {
  std::string_view name;
  Kind kind;
};
// Looked up by name in the type registry when a SceneReader is made. Several rows may share a
// kind; an object matching more than one of them still gets a single marker.
constexpr MarkerClass kMarkerClasses[] = {
    {"VehicleController", Kind::Vehicle},        {"CarController", Kind::Vehicle},
    {"HelicopterController", Kind::Vehicle},     {"DriveScript", Kind::Vehicle},
    {"DriveScript_OilTAnker", Kind::Vehicle},    {"DrumCollisionWithTruck", Kind::BinSite},
    {"CollideWithTruck", Kind::BucketSite},      {"DustyPlaneCollision", Kind::Patch},
    {"HeliContainerCollision", Kind::Container}, {"EnvironmentCollidWithHeli1", Kind::DropZone},
    {"Truck1CollidesGarbageGarage", Kind::Yard}, {"GarbageGarageCollider", Kind::Yard},
};
constexpr std::string_view kPatchTag = "dust", kYardName = "GarbageYard";

// Only the beginning has to match, so numbered copies such as "Ground (2)" count too.
bool startsWithAny(std::string_view s, std::span<const std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [s](std::string_view p) { return s.starts_with(p); });
}

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the points
// are in line. For (0,0), (1,0), (1,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, counter-clockwise in x-z (monotone chain).
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  // The chain needs points ordered by x, then y. Sorting also puts duplicates side by side, where
  // unique can drop them. Coordinates must be finite for the order to hold, which footprint checks
  // beforehand.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // One or two distinct points have no area and are returned as they are.
  if (p.size() < 3) return p;
  std::vector<Vec2> hull(2 * p.size());
  std::size_t k = 0;
  // Lower half, left to right. A point that does not make a left turn is popped, and since zero
  // counts too, points along a straight edge disappear.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // Upper half, right to left. The first pass already has i at the second to last point, and
  // `lower` keeps the finished lower half from being popped.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The walk ends on the point it began with, so the last entry is dropped. (0,0), (1,1), (2,2)
  // therefore come out as just the two ends.
  hull.resize(k - 1);
  return hull;
}

// Appends a 16-sided polygon inscribed in the circle, in x-z. With radius 2, i = 4 is a quarter
// turn and gives a point 2 further along z.
void addCircle(std::vector<Vec2>& out, Vec3 centre, float radius) {
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a = kTau * static_cast<float>(i) / kCircleSegments;
    out.emplace_back(centre.x + radius * std::cos(a), centre.z + radius * std::sin(a));
  }
}

// Takes magnitudes because a mirrored object has negative scales.
float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The world corners of a box collider.
std::array<Vec3, 8> boxCorners(const BoxCollider& box) {
  const GameObject& g = box.gameObject();
  const Vec3 half = box.size() * 0.5f;
  std::array<Vec3, 8> out;
  // The three low bits of i choose the side on x, y and z: i = 5 is binary 101, so +x, -y, +z.
  // Corners go through the object's transform, so rotation and scale are included.
  for (int i = 0; i < 8; ++i) {
    const Vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    out[i] = g.transformPoint(box.center() + sign * half);
  }
  return out;
}

// Exact and case sensitive: "road" is a kind, "Road" is not.
std::optional<Kind> kindByTag(std::string_view tag) {
  if (tag == "Water") return Kind::Water;
  if (tag == "road") return Kind::Road;
  if (tag == "buildings") return Kind::Building;
  if (tag == "Hardle") return Kind::Obstacle;
  if (tag == "TrafficCar") return Kind::TrafficCar;
  if (tag == "Ground") return Kind::Ground;
  if (tag == "Pavement") return Kind::Pavement;
  return std::nullopt;
}

// The kind of area a collider is drawn as, if any: by tag, then by name,
// then (untagged static boxes) by the height of its top.
std::optional<Kind> areaKind(const GameObject& g, const Collider& c) {
  // Earlier tests win, so a trigger tagged "road" is drawn as a filled road and not as a trigger
  // outline.
  if (auto k = kindByTag(g.tag())) return k;
  if (startsWithAny(g.name(), kGroundNames)) return Kind::Ground;
  if (startsWithAny(g.name(), kPavementNames)) return Kind::Pavement;
  if (c.isTrigger()) return Kind::Trigger;
  const auto* box = dynamic_cast<const BoxCollider*>(&c);
  // Boxes attached to a rigidbody are left out, so a movable crate lying at ground height is not
  // taken for ground.
  if (box && g.tag() == "Untagged" && !c.attachedRigidbody()) {
    float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
    for (const Vec3& p : boxCorners(*box)) {
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
    if (std::abs(top - kGroundTop) <= kTopTolerance) return Kind::Ground;
    // A box from -0.3 to 0.2 is 0.5 thick and counts as pavement; one from -1 to 0.2 is 1.2 thick
    // and does not.
    if (std::abs(top - kPavementTop) <= kTopTolerance && top - bottom <= kPavementMaxThickness) return Kind::Pavement;
  }
  return std::nullopt;
}

using KindMask = std::uint32_t;
// One bit per kind, so kind values must stay below 32.
constexpr KindMask bit(Kind k) { return KindMask{1} << static_cast<int>(k); }

class SceneReader {
 public:
  // Names are resolved to class records once, so that visit compares pointers and not strings. A
  // class missing from the registry is skipped, and its markers simply do not appear.
  explicit SceneReader(MapContents& out) : out_(out) {
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const MarkerClass& m : kMarkerClasses)
      if (const ClassInfo* info = registry.find(m.name)) classes_.emplace_back(info, m.kind);
  }

  // An object's areas and markers, then its children's. A kind marked on an
  // object is not marked again below it (a vehicle's parts, a yard's gates).
  void visit(const GameObject& g, KindMask markedAbove) {
    const bool inactive = !g.activeInHierarchy();
    KindMask kinds = 0;
    for (const auto& c : g.components()) {
      if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
        if (const auto kind = areaKind(g, *collider)) addArea(*kind, inactive, footprint(*collider));
      // Kinds are gathered over all components before anything is drawn, so two vehicle scripts on
      // one object give one vehicle marker.
      for (const auto& [info, kind] : classes_)
        if (c->classInfo().isA(*info)) kinds |= bit(kind);
    }
    if (g.tag() == kPatchTag) kinds |= bit(Kind::Patch);
    if (g.name() == kYardName) kinds |= bit(Kind::Yard);
    for (int k = 0; k < kKindCount; ++k)
      if ((kinds & ~markedAbove) & bit(static_cast<Kind>(k))) addMarker(static_cast<Kind>(k), inactive, g);
    // The mask is passed by value, so what is marked here affects the children but not the
    // siblings. With a vehicle above, a child that is both vehicle and patch is marked as a patch
    // only.
    for (std::size_t i = 0; i < g.childCount(); ++i) visit(*g.child(i), markedAbove | kinds);
  }

 private:
  void addArea(Kind kind, bool inactive, std::vector<Vec2> outline) {
    // Colliders of a shape footprint does not handle arrive here with no points.
    if (outline.empty()) return;
    for (const Vec2& p : outline) out_.bounds.add(p);
    out_.areas.push_back({kind, inactive, std::move(outline)});
  }
  void addMarker(Kind kind, bool inactive, const GameObject& g) {
    const Vec3 p = g.position(), f = g.forward();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
    // The forward direction flattened onto the ground. An object facing straight up or down has
    // almost no length left there and could not be normalised, so it points north.
    const Vec2 heading = std::hypot(f.x, f.z) > 1e-4f ? glm::normalize(Vec2(f.x, f.z)) : Vec2(0, 1);
    out_.bounds.add(Vec2(p.x, p.z));
    out_.markers.push_back({kind, inactive, Vec2(p.x, p.z), heading});
  }

  MapContents& out_;
  std::vector<std::pair<const ClassInfo*, Kind>> classes_;
};

// ---- drawing -----------------------------------------------------------------------

int textScale(int size) { return std::max(1, size / 512); }
// 6.4 pixels for a picture of 1024, and 3 for one of 64, where the division alone would give 0.4.
float markerRadius(int size) { return std::max(3.0f, static_cast<float>(size) / 160); }
float strokeWidth(int size) { return std::max(1.0f, static_cast<float>(size) / 512); }

// A marker's sign, `r` pixels in radius, with an inked rim.
void drawSign(Raster& raster, Kind kind, Vec2 at, float r, Vec2 heading, Rgba c) {
  // The inked shape is painted first and slightly larger, then the colour over it, which leaves
  // the ink showing as a rim.
  const float rim = std::max(1.0f, r / 4);
  switch (kind) {
    case Kind::Vehicle: {
      // A triangle pointing along the heading (north is up on the picture).
      const Vec2 f(heading.x, -heading.y), s(-f.y, f.x);
      // Heading north, (0, 1), gives f = (0, -1) and s = (1, 0): the tip lies 1.3 r above the
      // centre and the base r below it, r to each side.
      const Vec2 tri[3] = {at + f * (r * 1.3f), at - f * r + s * r, at - f * r - s * r};
      raster.strokePolygon(tri, rim * 2, kInk);
      raster.fillPolygon(tri, c);
      return;
    }
    case Kind::BinSite:
      raster.fillCircle(at, r + rim, kInk);
      raster.fillCircle(at, r, c);
      return;
    case Kind::DropZone:
      // Open in the middle, as is the yard's square, so what lies under the sign stays visible.
      raster.ring(at, r, rim * 3, kInk);
      raster.ring(at, r, rim * 1.5f, c);
      return;
    case Kind::Patch: {
      const Vec2 diamond[4] = {at + Vec2(0, -r), at + Vec2(r, 0), at + Vec2(0, r), at + Vec2(-r, 0)};
      raster.strokePolygon(diamond, rim * 2, kInk);
      raster.fillPolygon(diamond, c);
      return;
    }
    case Kind::Yard: {
      const float y = r * 1.2f;
      const Vec2 square[4] = {at + Vec2(-y, -y), at + Vec2(y, -y), at + Vec2(y, y), at + Vec2(-y, y)};
      raster.strokePolygon(square, rim * 3, kInk);
      raster.strokePolygon(square, rim * 1.5f, c);
      return;
    }
    default: {  // bucket sites, containers: squares
      const float h = r * 0.85f;
      const Vec2 square[4] = {at + Vec2(-h, -h), at + Vec2(h, -h), at + Vec2(h, h), at + Vec2(-h, h)};
      raster.strokePolygon(square, rim * 2, kInk);
      raster.fillPolygon(square, c);
      return;
    }
  }
}

// A round length for a scale bar at most `max` metres long: 1, 2 or 5 times
// a power of ten.
float roundLength(float max) {
  // For max = 73 the decade is 10 and 5 * 10 fits, giving 50; for 15 neither 50 nor 20 fits,
  // giving 10. max must be above zero for the logarithm to be finite.
  const float decade = std::pow(10.0f, std::floor(std::log10(max)));
  for (float m : {5.0f, 2.0f, 1.0f})
    if (m * decade <= max) return m * decade;
  // Reached when none of the comparisons holds, as when rounding leaves the decade just above max.
  return decade;
}

void drawCentredText(Raster& raster, Vec2 at, std::string_view s, int scale, Rgba c) {
  // The glyphs' ink sits in the top 7 of their 9 rows.
  raster.text(pixelFloor(at.x + 0.5f) - Raster::textWidth(s, scale) / 2, pixelFloor(at.y + 0.5f) - 7 * scale / 2, s,
              scale, c);
}

}  // namespace

// Without a default case a compiler can warn about a new kind that lacks a label; "?" is left for
// values outside the enum.
const char* kindLabel(Kind k) {
  switch (k) {
    case Kind::Ground:
      return "ground";
    case Kind::Water:
      return "water";
    case Kind::Road:
      return "road";
    case Kind::Pavement:
      return "pavement";
    case Kind::Building:
      return "building";
    case Kind::Obstacle:
      return "obstacle";
    case Kind::TrafficCar:
      return "traffic car";
    case Kind::Trigger:
      return "trigger volume";
    case Kind::Vehicle:
      return "vehicle";
    case Kind::BinSite:
      return "bin site";
    case Kind::BucketSite:
      return "bucket site";
    case Kind::Patch:
      return "dirty patch";
    case Kind::Container:
      return "container";
    case Kind::DropZone:
      return "drop zone";
    case Kind::Yard:
      return "garbage yard";
  }
  return "?";
}

Rgba kindColour(Kind k, bool inactive) {
  // Indexed by the value of Kind, so the rows must stay in the enum's order and a new kind needs
  // its row in the same place.
  static constexpr Rgba kColours[kKindCount] = {
      {196, 214, 168},  // ground
      {86, 148, 222},   // water
      {96, 96, 104},    // road
      {190, 184, 172},  // pavement
      {168, 106, 78},   // building
      {236, 150, 20},   // obstacle
      {214, 48, 48},    // traffic car
      {150, 60, 200},   // trigger volume
      {30, 200, 232},   // vehicle
      {40, 168, 64},    // bin site
      {150, 210, 40},   // bucket site
      {130, 90, 44},    // dirty patch
      {246, 220, 40},   // container
      {226, 40, 160},   // drop zone
      {40, 48, 168},    // garbage yard
  };
  const Rgba c = kColours[static_cast<int>(k)];
  return inactive ? lighter(c, kInactiveShade) : c;
}

// Works on each axis by itself: bounds from (0, 0) to (4, 2) given (5, -1) become (0, -1) to (5,
// 2).
void Bounds::add(Vec2 p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

// Projects the collider's world shape onto x-z and returns its convex hull. An unhandled shape, or
// one with a coordinate that is not finite, gives an empty outline.
std::vector<Vec2> footprint(const Collider& collider) {
  const GameObject& g = collider.gameObject();
  std::vector<Vec2> points;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    for (const Vec3& p : boxCorners(*box)) points.emplace_back(p.x, p.z);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    const Vec3 s = g.lossyScale();
    // The largest scale counts on all axes, so the sphere stays round: radius 0.5 under scale (1,
    // 3, -4) becomes 2.
    addCircle(points, g.transformPoint(sphere->center()), sphere->radius() * maxAbs(maxAbs(s.x, s.y), s.z));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // Two end spheres along the axis; the radius takes the larger of the
    // other two axes' scales.
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const Vec3 s = g.lossyScale();
    const float radius = capsule->radius() * maxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The height includes both round ends, so the radius comes off each half. A capsule shorter
    // than its own diameter ends at 0 and is drawn as a sphere.
    const float halfSegment = std::max(0.0f, capsule->height() / 2 * std::abs(s[axis]) - radius);
    Vec3 along(0);
    // transformPoint applies the scale again, so the world length is first divided by it. Height 2
    // and radius 0.5 under a scale of 2 along the axis give 2 - 0.5 = 1.5 in the world and 0.75
    // here. The test avoids dividing by zero.
    along[axis] = std::abs(s[axis]) > 1e-6f ? halfSegment / std::abs(s[axis]) : 0;
    addCircle(points, g.transformPoint(capsule->center() + along), radius);
    addCircle(points, g.transformPoint(capsule->center() - along), radius);
  }
  for (const Vec2& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  return convexHull(std::move(points));
}

MapContents readScene(const Scene& scene) {
  MapContents out;
  SceneReader reader(out);
  for (const auto& root : scene.roots())
    if (root) reader.visit(*root, 0);
  // Areas are painted in list order, so a kind that comes later in the enum covers an earlier one.
  // Stable sorting keeps scene order within a kind.
  std::stable_sort(out.areas.begin(), out.areas.end(), [](const Area& a, const Area& b) { return a.kind < b.kind; });
  return out;
}

// Fits the world into the left `mapWidth` pixels of a square picture; a mapWidth of 0 or less
// means the whole width. Empty bounds give a minimal frame around the origin.
MapFrame MapFrame::fit(const Bounds& bounds, int size, int mapWidth) {
  size = std::max(size, 1);
  mapWidth = mapWidth > 0 ? std::min(mapWidth, size) : size;
  const Vec2 lo = bounds.empty() ? Vec2(0) : bounds.min, hi = bounds.empty() ? Vec2(0) : bounds.max;
  const Vec2 centre = (lo + hi) * 0.5f;
  // The longer side decides. A world of 200 by 100 m takes 200 * 1.1 = 220 m, which over 800
  // pixels is 0.275 m per pixel; one of 4 m still takes 22 m.
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, kMinExtent}) * (1 + 2 * kMargin);
  MapFrame f;
  f.size = size;
  f.metresPerPixel = extent / static_cast<float>(mapWidth);
  // Puts the world's centre at pixel (mapWidth / 2, size / 2). Since mapWidth is at most size, an
  // extent that fits across also fits down.
  f.topLeft = Vec2(centre.x - static_cast<float>(mapWidth) / 2 * f.metresPerPixel,
                   centre.y + static_cast<float>(size) / 2 * f.metresPerPixel);
  return f;
}

// The second axis is flipped so that north is up. With topLeft (0, 100) and 0.5 m per pixel, world
// (10, 90) lands on pixel (20, 20).
Vec2 MapFrame::toPixel(Vec2 w) const noexcept {
  return Vec2((w.x - topLeft.x) / metresPerPixel, (topLeft.y - w.y) / metresPerPixel);
}

void drawContents(Raster& raster, const MapFrame& frame, const MapContents& contents) {
  std::vector<Vec2> pixels;
  for (const Area& a : contents.areas) {
    pixels.clear();
    for (const Vec2& p : a.outline) pixels.push_back(frame.toPixel(p));
    const Rgba c = kindColour(a.kind, a.inactive);
    // Trigger volumes are only outlined, so they do not hide the areas they cover.
    if (a.kind == Kind::Trigger)
      raster.strokePolygon(pixels, strokeWidth(frame.size), c);
    else
      raster.fillPolygon(pixels, c);
  }
  // Markers come after all areas, so no area can cover one.
  const float r = markerRadius(frame.size);
  for (const Marker& m : contents.markers)
    drawSign(raster, m.kind, frame.toPixel(m.at), r, m.heading, kindColour(m.kind, m.inactive));
}

std::vector<std::string> stopLabels(std::span<const LevelStop> stops) {
  std::vector<std::string> labels;
  labels.reserve(stops.size());
  int site = 0;
  // A start does not use up a number: start, site, site becomes S, 1, 2.
  for (const LevelStop& s : stops) labels.push_back(s.kind == LevelStop::Kind::Start ? "S" : std::to_string(++site));
  return labels;
}

void drawStops(Raster& raster, const MapFrame& frame, std::span<const LevelStop> stops) {
  const int scale = textScale(frame.size);
  const float width = std::max(2.0f, static_cast<float>(frame.size) / 300);
  // Route lines go down before the discs, which then cover the line ends. With fewer than two
  // stops there is nothing to join.
  for (std::size_t i = 1; i < stops.size(); ++i)
    raster.line(frame.toPixel(stops[i - 1].position), frame.toPixel(stops[i].position), width, kRoute);
  const std::vector<std::string> labels = stopLabels(stops);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const Vec2 at = frame.toPixel(stops[i].position);
    // Large enough for its label.
    const float r = std::max({markerRadius(frame.size) * 1.6f, 5.5f * static_cast<float>(scale),
                              static_cast<float>(Raster::textWidth(labels[i], scale)) / 2 + 2.0f * scale});
    const bool start = stops[i].kind == LevelStop::Kind::Start;
    // The larger disc first, then the smaller one over it, leaves a rim of `width` pixels.
    raster.fillCircle(at, r + width, start ? kPaper : kRoute);
    raster.fillCircle(at, r, start ? kStart : kJobSite);
    drawCentredText(raster, at, labels[i], scale, start ? kPaper : kInk);
  }
}

namespace {

struct LegendRow {
  enum Sign { KindSign, StartSign, SiteSign, InactiveSign };
  std::string label;
  Sign sign;
  // Read only for a KindSign row; the other signs ignore it.
  Kind kind = Kind::Ground;
};

// Lists only kinds that occur, in enum order. layoutMap and drawMap both call it and must pass the
// same arguments, or the panel would be measured for other rows than it shows.
std::vector<LegendRow> legendRows(const MapContents& contents, bool stops) {
  bool present[kKindCount] = {};
  bool inactive = false;
  for (const Area& a : contents.areas) {
    present[static_cast<int>(a.kind)] = true;
    inactive |= a.inactive;
  }
  for (const Marker& m : contents.markers) {
    present[static_cast<int>(m.kind)] = true;
    inactive |= m.inactive;
  }
  std::vector<LegendRow> rows;
  for (int k = 0; k < kKindCount; ++k)
    if (present[k]) rows.push_back({kindLabel(static_cast<Kind>(k)), LegendRow::KindSign, static_cast<Kind>(k)});
  if (inactive) rows.push_back({"lighter: inactive", LegendRow::InactiveSign});
  if (stops) {
    rows.push_back({"level start", LegendRow::StartSign});
    rows.push_back({"job site, in order", LegendRow::SiteSign});
  }
  return rows;
}

struct LegendMetrics {
  int scale, pad, swatch, rowHeight;
  // Members are initialised in declaration order, so scale has to stay first. A picture of 1024
  // gives scale 2, pad 8, swatch 16 and rows of 24 pixels.
  explicit LegendMetrics(int size) : scale(textScale(size)), pad(4 * scale), swatch(8 * scale), rowHeight(12 * scale) {}
  int boxWidth(const std::vector<LegendRow>& rows) const {
    int text = 0;
    for (const LegendRow& row : rows) text = std::max(text, Raster::textWidth(row.label, scale));
    // The three pads are the left edge, the gap after the swatch and the right edge.
    return pad * 3 + swatch + text;
  }
};

void drawLegendSign(Raster& raster, const LegendRow& row, int sx, int sy, const LegendMetrics& m) {
  const int swatch = m.swatch, scale = m.scale;
  const Vec2 centre(static_cast<float>(sx) + swatch / 2.0f, static_cast<float>(sy) + swatch / 2.0f);
  switch (row.sign) {
    case LegendRow::StartSign:
      raster.fillCircle(centre, swatch / 2.0f, kStart);
      return;
    case LegendRow::SiteSign:
      raster.fillCircle(centre, swatch / 2.0f, kRoute);
      raster.fillCircle(centre, swatch / 2.0f - scale, kJobSite);
      return;
    // Half in the full colour and half in the lighter one; the building colour merely serves as
    // the sample.
    case LegendRow::InactiveSign:
      raster.fillRect(sx, sy, sx + swatch / 2, sy + swatch, kindColour(Kind::Building));
      raster.fillRect(sx + swatch / 2, sy, sx + swatch, sy + swatch, kindColour(Kind::Building, true));
      return;
    case LegendRow::KindSign:
      break;
  }
  if (row.kind == Kind::Trigger) {
    // Inset by `scale` on each side: with a swatch of 16 and scale 2 the square runs from -6 to 6
    // around the centre.
    const float lo = static_cast<float>(scale), hi = static_cast<float>(swatch - scale);
    const Vec2 square[4] = {centre + Vec2(-swatch / 2.0f + lo, -swatch / 2.0f + lo),
                            centre + Vec2(-swatch / 2.0f + hi, -swatch / 2.0f + lo),
                            centre + Vec2(-swatch / 2.0f + hi, -swatch / 2.0f + hi),
                            centre + Vec2(-swatch / 2.0f + lo, -swatch / 2.0f + hi)};
    raster.strokePolygon(square, static_cast<float>(scale) * 1.5f, kindColour(row.kind));
  } else if (isArea(row.kind)) {
    raster.fillRect(sx, sy, sx + swatch, sy + swatch, kindColour(row.kind));
  } else {
    // The radius is reduced by `scale` to leave room for the rim within the swatch.
    drawSign(raster, row.kind, centre, swatch / 2.0f - scale, Vec2(0, 1), kindColour(row.kind));
  }
}

void drawLegend(Raster& raster, const std::vector<LegendRow>& rows, int x0, int y0, const LegendMetrics& m) {
  if (rows.empty()) return;
  const int boxWidth = m.boxWidth(rows), boxHeight = m.pad * 2 + m.rowHeight * static_cast<int>(rows.size());
  // One `scale` larger on each side than the paper laid over it, which makes the border.
  raster.fillRect(x0 - m.scale, y0 - m.scale, x0 + boxWidth + m.scale, y0 + boxHeight + m.scale, kInk);
  raster.fillRect(x0, y0, x0 + boxWidth, y0 + boxHeight, kPaper);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int top = y0 + m.pad + static_cast<int>(i) * m.rowHeight, sx = x0 + m.pad;
    drawLegendSign(raster, rows[i], sx, top + (m.rowHeight - m.swatch) / 2 - m.scale, m);
    raster.text(sx + m.swatch + m.pad, top + (m.rowHeight - 7 * m.scale) / 2, rows[i].label, m.scale, kInk);
  }
}

// A bar of a round length in metres, at most `maxWidth` pixels wide, with
// its bottom-left corner at (x0, y1).
void drawScaleBar(Raster& raster, const MapFrame& frame, int x0, int y1, int maxWidth, const LegendMetrics& m) {
  const int pad = m.pad, scale = m.scale;
  // At 0.275 m per pixel, 184 usable pixels span 50.6 m, so the bar stands for 50 m and is 182
  // pixels long. The lower limit of 1 keeps the length positive for roundLength.
  const float metres = roundLength(frame.metresPerPixel * static_cast<float>(std::max(maxWidth - 2 * pad, 1)));
  if (!std::isfinite(metres) || !(metres > 0)) return;  // a world too large to measure
  const int length = std::max(1, static_cast<int>(std::lround(metres / frame.metresPerPixel)));
  const std::string label = fmt::format("{:g} m", metres);
  const int barHeight = 2 * scale;
  // The label can be wider than a short bar, so the wider of the two sets the box.
  const int boxWidth = std::max(length, Raster::textWidth(label, scale)) + pad * 2;
  const int boxHeight = pad * 3 + Raster::textHeight(scale) + barHeight, y0 = y1 - boxHeight;
  raster.fillRect(x0, y0, x0 + boxWidth, y1, kPaper);
  raster.text(x0 + pad, y0 + pad, label, scale, kInk);
  const int barY = y1 - pad - barHeight;
  raster.fillRect(x0 + pad, barY, x0 + pad + length, barY + barHeight, kInk);
  // Ticks at both ends.
  raster.fillRect(x0 + pad, barY - 2 * scale, x0 + pad + scale, barY + barHeight, kInk);
  raster.fillRect(x0 + pad + length - scale, barY - 2 * scale, x0 + pad + length, barY + barHeight, kInk);
}

Bounds boundsWithStops(const MapContents& contents, std::span<const LevelStop> stops) {
  // A copy, so that stops widen the frame without changing the contents.
  Bounds bounds = contents.bounds;
  for (const LevelStop& s : stops) bounds.add(Vec2(s.position.x, s.position.z));
  return bounds;
}

// The panel is as wide as the legend, and never more than a third of the picture.
int panelWidth(const std::vector<LegendRow>& rows, const LegendMetrics& m, int size) {
  // A picture of 1024 pixels gives the panel 341 at most, even when the legend would need more.
  return std::min(size / 3, m.boxWidth(rows) + 2 * m.pad);
}

}  // namespace

// The frame is fitted to the width left of the panel, so a panel of 224 in a picture of 1024
// leaves 800 for the map.
MapLayout layoutMap(const MapContents& contents, std::span<const LevelStop> stops, int size) {
  const LegendMetrics m(size);
  const int panel = panelWidth(legendRows(contents, !stops.empty()), m, size);
  return {MapFrame::fit(boundsWithStops(contents, stops), size, size - panel), size - panel};
}

Raster drawMap(const MapContents& contents, std::span<const LevelStop> stops, int size) {
  const LegendMetrics m(size);
  const MapLayout layout = layoutMap(contents, stops, size);
  Raster raster(size, size, kBackground);
  drawContents(raster, layout.frame, contents);
  drawStops(raster, layout.frame, stops);
  // Clears whatever signs or lines reached into the panel, so it has to come after the map and
  // before the legend.
  raster.fillRect(layout.panelLeft, 0, size, size, kBackground);
  drawLegend(raster, legendRows(contents, !stops.empty()), layout.panelLeft + m.pad, m.pad, m);
  // Anchored to the bottom of the panel, while the legend starts at its top.
  drawScaleBar(raster, layout.frame, layout.panelLeft + m.pad, size - m.pad, size - layout.panelLeft - 2 * m.pad, m);
  return raster;
}

}  // namespace dc::map
