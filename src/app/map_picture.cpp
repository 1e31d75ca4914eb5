/*
 * Turns a scene into a plan seen from above, in two steps. `readScene` walks the object tree and
 * gathers collider outlines and markers in world metres on the x-z plane; `drawMap` then chooses a
 * frame, converts to pixels and paints. North, the +z direction, is up, and a panel on the right
 * holds the legend, scale bar and north arrow. Painting order decides what is visible: areas,
 * markers, the route and its stops, then the panel over anything that ran beneath it.
 */
#include "app/map_picture.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/scene.h"

namespace dc::map {

namespace {

constexpr float kTau = 6.28318530718f;
// The corners lie on the circle, so the middles of the sides come in to about 98% of the radius.
constexpr int kCircleSegments = 16;
// An extent of 100 m is framed as 110 m.
constexpr float kMargin = 0.05f;  // of the framed extent, on each side
constexpr float kMinExtent = 20;  // metres: a frame is never smaller
constexpr float kInactiveShade = 0.55f;
constexpr float kEdgeShade = 0.3f;  // the edge of a building, obstacle or car
// Framing: ground spans more than this share of the scene both ways; a rim
// wall lies within this share of its extent (or these metres) of an edge.
constexpr float kGroundSpan = 0.5f, kRimBand = 0.02f, kMinRimBand = 5;

// Ground and pavement carry no tag of their own: they are known by name, or
// by where their top lies (the ground's at y = 0, a pavement's at y = 0.2).
constexpr std::array kGroundNames{std::string_view("Ground"), std::string_view("Terrain")};
constexpr std::array kPavementNames{std::string_view("Pavement"), std::string_view("Sidewalk")};
// The thickness limit keeps a deep block whose top happens to lie at 0.2 from being taken for
// pavement.
constexpr float kGroundTop = 0, kPavementTop = 0.2f, kTopTolerance = 0.02f, kPavementMaxThickness = 0.6f;

// Components that mark an object, by class name (a class derived from one
// marks it too).
struct MarkerClass {
  std::string_view name;
  Kind kind;
};
// The names are looked up in the type registry at run time, and one that is not registered is
// skipped.
constexpr MarkerClass kMarkerClasses[] = {
    {"VehicleController", Kind::Vehicle},        {"CarController", Kind::Vehicle},
    {"HelicopterController", Kind::Vehicle},     {"DriveScript", Kind::Vehicle},
    {"DriveScript_OilTAnker", Kind::Vehicle},    {"DrumCollisionWithTruck", Kind::BinSite},
    {"CollideWithTruck", Kind::BucketSite},      {"DustyPlaneCollision", Kind::Patch},
    {"HeliContainerCollision", Kind::Container}, {"EnvironmentCollidWithHeli1", Kind::DropZone},
    {"Truck1CollidesGarbageGarage", Kind::Yard}, {"GarbageGarageCollider", Kind::Yard},
};
// Two marks that need no component: an exact tag and an exact object name.
constexpr std::string_view kPatchTag = "dust", kYardName = "GarbageYard";

// Matching by prefix lets numbered copies count, such as "Ground (3)". Case matters.
bool startsWithAny(std::string_view s, std::span<const std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [s](std::string_view p) { return s.starts_with(p); });
}

// Positive when the way from `o` through `a` to `b` turns left, zero when the three are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, counter-clockwise in x-z (monotone chain).
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  // The chain needs the points ordered by x, then y; the sort also puts duplicates side by side
  // for `unique`.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // A single point or a pair is returned as it is, so callers can get an outline without area.
  if (p.size() < 3) return p;
  std::vector<Vec2> hull(2 * p.size());
  std::size_t k = 0;
  // The lower chain, left to right. Points that turn right or lie in line are popped, so only true
  // corners remain.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The upper chain, right to left from the last point but one. `lower` stops it from popping
  // points of the finished lower chain.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The upper chain ends on the starting point again, so the repeat is cut off. Points all in line
  // end as the two extremes.
  hull.resize(k - 1);
  return hull;
}

void addCircle(std::vector<Vec2>& out, Vec3 centre, float radius) {
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a = kTau * static_cast<float>(i) / kCircleSegments;
    out.emplace_back(centre.x + radius * std::cos(a), centre.z + radius * std::sin(a));
  }
}

float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The world corners of a box collider.
std::array<Vec3, 8> boxCorners(const BoxCollider& box) {
  const GameObject& g = box.gameObject();
  const Vec3 half = box.size() * 0.5f;
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    // The three bits of `i` choose the side on x, y and z: 5, binary 101, is +x, -y, +z.
    // Transforming each corner carries the object's rotation and scale along.
    const Vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    out[i] = g.transformPoint(box.center() + sign * half);
  }
  return out;
}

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
  // Tag and name come before the trigger test, so a trigger tagged "Water" is drawn as water and
  // not as a trigger volume.
  if (auto k = kindByTag(g.tag())) return k;
  if (startsWithAny(g.name(), kGroundNames)) return Kind::Ground;
  if (startsWithAny(g.name(), kPavementNames)) return Kind::Pavement;
  if (c.isTrigger()) return Kind::Trigger;
  const auto* box = dynamic_cast<const BoxCollider*>(&c);
  // Boxes attached to a rigidbody are left out: they can move, so the height of their top says
  // nothing about ground.
  if (box && g.tag() == "Untagged" && !c.attachedRigidbody()) {
    float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
    for (const Vec3& p : boxCorners(*box)) {
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
    if (std::abs(top - kGroundTop) <= kTopTolerance) return Kind::Ground;
    if (std::abs(top - kPavementTop) <= kTopTolerance && top - bottom <= kPavementMaxThickness) return Kind::Pavement;
  }
  // Colliders that match nothing get no area and do not widen the bounds.
  return std::nullopt;
}

using KindMask = std::uint32_t;
// One bit per kind, so the kinds must stay below 32.
constexpr KindMask bit(Kind k) { return KindMask{1} << static_cast<int>(k); }

// Collects areas and markers into the caller's `MapContents`, which must outlive the reader. The
// marker classes are resolved once in the constructor and not for each object.
class SceneReader {
 public:
  explicit SceneReader(MapContents& out) : out_(out) {
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const MarkerClass& m : kMarkerClasses)
      if (const ClassInfo* info = registry.find(m.name)) classes_.emplace_back(info, m.kind);
  }

  // An object's areas and markers, then its children's. A kind marked on an
  // object is not marked again below it (a vehicle's parts, a yard's gates).
  void visit(const GameObject& g, KindMask markedAbove) {
    const bool inactive = !g.activeInHierarchy();
    // Gathered as a set over the components, so two that mark the same kind on one object give one
    // marker.
    KindMask kinds = 0;
    for (const auto& c : g.components()) {
      if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
        if (const auto kind = areaKind(g, *collider)) addArea(*kind, inactive, footprint(*collider));
      for (const auto& [info, kind] : classes_)
        if (c->classInfo().isA(*info)) kinds |= bit(kind);
    }
    if (g.tag() == kPatchTag) kinds |= bit(Kind::Patch);
    if (g.name() == kYardName) kinds |= bit(Kind::Yard);
    for (int k = 0; k < kKindCount; ++k)
      if ((kinds & ~markedAbove) & bit(static_cast<Kind>(k))) addMarker(static_cast<Kind>(k), inactive, g);
    // Passing down the union means a vehicle script on a part of a vehicle adds no second marker,
    // while a bin site below that vehicle still gets its own.
    for (std::size_t i = 0; i < g.childCount(); ++i) visit(*g.child(i), markedAbove | kinds);
  }

 private:
  void addArea(Kind kind, bool inactive, std::vector<Vec2> outline) {
    // Empty for a collider shape that `footprint` does not handle or for a position that is not
    // finite.
    if (outline.empty()) return;
    for (const Vec2& p : outline) out_.bounds.add(p);
    out_.areas.push_back({kind, inactive, std::move(outline)});
  }
  void addMarker(Kind kind, bool inactive, const GameObject& g) {
    const Vec3 p = g.position(), f = g.forward();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
    // Only the horizontal part of forward counts. An object facing straight up or down has none to
    // normalise, so it is shown pointing north.
    const Vec2 heading = std::hypot(f.x, f.z) > 1e-4f ? glm::normalize(Vec2(f.x, f.z)) : Vec2(0, 1);
    out_.bounds.add(Vec2(p.x, p.z));
    out_.markers.push_back({kind, inactive, Vec2(p.x, p.z), heading});
  }

  MapContents& out_;
  std::vector<std::pair<const ClassInfo*, Kind>> classes_;
};

// ---- drawing -----------------------------------------------------------------------

// Sizes on the picture grow with it: text, markers and lines.
float fontPx(int size) { return std::max(7.0f, static_cast<float>(size) / 64); }
// At 1024 pixels the radius is about 6.8; below 450 the floor of 3 applies, so that small pictures
// keep visible markers.
float markerRadius(int size) { return std::max(3.0f, static_cast<float>(size) / 150); }
float strokeWidth(int size) { return std::max(1.0f, static_cast<float>(size) / 512); }

// A marker's sign, `r` pixels in radius, with an inked rim.
void drawSign(MapCanvas& canvas, Kind kind, Vec2 at, float r, Vec2 heading, Rgba c) {
  const float rim = std::max(1.0f, r / 4);
  switch (kind) {
    case Kind::Vehicle: {
      // An arrowhead pointing along the heading (north is up on the picture).
      const Vec2 f(heading.x, -heading.y), s(-f.y, f.x);
      // Tip, one wing, the notch behind the centre, the other wing. For a heading of (0, 1), `f`
      // is (0, -1), up the picture, and `s` is (1, 0).
      const Vec2 arrow[4] = {at + f * (r * 1.5f), at - f * r + s * (r * 1.1f), at - f * (r * 0.45f),
                             at - f * r - s * (r * 1.1f)};
      // The stroke straddles the edge and the fill then covers its inner half, which leaves `rim`
      // pixels of ink outside. The stroke therefore has to come first.
      canvas.strokePolygon(arrow, rim * 2, kInk);
      canvas.fillPolygon(arrow, c);
      return;
    }
    case Kind::BinSite:
      canvas.fillCircle(at, r + rim, kInk);
      canvas.fillCircle(at, r, c);
      return;
    case Kind::DropZone:
      canvas.ring(at, r, rim * 3, kInk);
      // Half as wide as the ink ring under it, so 0.75 of a rim of ink shows on either side.
      canvas.ring(at, r, rim * 1.5f, c);
      canvas.fillCircle(at, rim, kInk);
      return;
    case Kind::Patch: {
      const Vec2 diamond[4] = {at + Vec2(0, -r), at + Vec2(r, 0), at + Vec2(0, r), at + Vec2(-r, 0)};
      canvas.strokePolygon(diamond, rim * 2, kInk);
      canvas.fillPolygon(diamond, c);
      return;
    }
    case Kind::Yard: {
      const float y = r * 1.2f;
      const Vec2 square[4] = {at + Vec2(-y, -y), at + Vec2(y, -y), at + Vec2(y, y), at + Vec2(-y, y)};
      // Outline only, so what lies within the yard stays visible.
      canvas.strokePolygon(square, rim * 3, kInk);
      canvas.strokePolygon(square, rim * 1.5f, c);
      return;
    }
    default: {  // bucket sites, containers: squares
      const float h = r * 0.85f;
      const Vec2 square[4] = {at + Vec2(-h, -h), at + Vec2(h, -h), at + Vec2(h, h), at + Vec2(-h, h)};
      canvas.strokePolygon(square, rim * 2, kInk);
      canvas.fillPolygon(square, c);
      return;
    }
  }
}

// A round length for a scale bar at most `max` metres long: 1, 2 or 5 times
// a power of ten.
float roundLength(float max) {
  // For 37 the decade is 10: 50 is too long, 20 fits, so the result is 20.
  const float decade = std::pow(10.0f, std::floor(std::log10(max)));
  for (float m : {5.0f, 2.0f, 1.0f})
    if (m * decade <= max) return m * decade;
  // Reached when rounding puts the decade itself just above `max`.
  return decade;
}

Bounds outlineBounds(const std::vector<Vec2>& outline) {
  Bounds b;
  for (const Vec2& p : outline) b.add(p);
  return b;
}

}  // namespace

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
  // Indexed by the enum's value, so the rows must keep the order of `Kind`.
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

void Bounds::add(Vec2 p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

std::vector<Vec2> footprint(const Collider& collider) {
  const GameObject& g = collider.gameObject();
  std::vector<Vec2> points;
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    // Dropping y projects all eight corners onto the plan; the hull below then gives the outline
    // of a tilted box as well.
    for (const Vec3& p : boxCorners(*box)) points.emplace_back(p.x, p.z);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere stays round under uneven scale and takes the largest: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    const Vec3 s = g.lossyScale();
    addCircle(points, g.transformPoint(sphere->center()), sphere->radius() * maxAbs(maxAbs(s.x, s.y), s.z));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // Two end spheres along the axis; the radius takes the larger of the
    // other two axes' scales.
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const Vec3 s = g.lossyScale();
    const float radius = capsule->radius() * maxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The height includes both caps: height 2 and radius 0.5 at scale 1 leave 0.5 from the centre
    // to each cap's centre. A capsule shorter than its caps becomes a sphere.
    const float halfSegment = std::max(0.0f, capsule->height() / 2 * std::abs(s[axis]) - radius);
    Vec3 along(0);
    // Divided by the scale because `transformPoint` multiplies by it again; a scale near zero is
    // not divided by.
    along[axis] = std::abs(s[axis]) > 1e-6f ? halfSegment / std::abs(s[axis]) : 0;
    addCircle(points, g.transformPoint(capsule->center() + along), radius);
    addCircle(points, g.transformPoint(capsule->center() - along), radius);
  }
  // One bad point drops the whole outline. The hull also depends on this, as NaN would break the
  // ordering its sort needs.
  for (const Vec2& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  return convexHull(std::move(points));
}

MapContents readScene(const Scene& scene) {
  MapContents out;
  SceneReader reader(out);
  for (const auto& root : scene.roots())
    if (root) reader.visit(*root, 0);
  // Areas are painted in this order, so later kinds cover earlier ones. The sort is stable to keep
  // the scene's order within a kind.
  std::stable_sort(out.areas.begin(), out.areas.end(), [](const Area& a, const Area& b) { return a.kind < b.kind; });
  return out;
}

MapFrame MapFrame::fit(const Bounds& bounds, int size, int mapWidth) {
  size = std::max(size, 1);
  // A `mapWidth` of zero or less means the full width of the picture.
  mapWidth = mapWidth > 0 ? std::min(mapWidth, size) : size;
  const Vec2 lo = bounds.empty() ? Vec2(0) : bounds.min, hi = bounds.empty() ? Vec2(0) : bounds.max;
  const Vec2 centre = (lo + hi) * 0.5f;
  // The longer side decides, so the scale is the same both ways: 100 by 60 m becomes 110 m, which
  // over 1000 pixels is 0.11 m a pixel.
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, kMinExtent}) * (1 + 2 * kMargin);
  MapFrame f;
  f.size = size;
  f.metresPerPixel = extent / static_cast<float>(mapWidth);
  // Centred in the left `mapWidth` columns but over the full height. The corner holds the largest
  // z, since north is up.
  f.topLeft = Vec2(centre.x - static_cast<float>(mapWidth) / 2 * f.metresPerPixel,
                   centre.y + static_cast<float>(size) / 2 * f.metresPerPixel);
  return f;
}

Vec2 MapFrame::toPixel(Vec2 w) const noexcept {
  // With the corner at (-55, 55) and 0.11 m a pixel, the world's origin lands on pixel (500, 500).
  return Vec2((w.x - topLeft.x) / metresPerPixel, (topLeft.y - w.y) / metresPerPixel);
}

void Bounds::add(const Bounds& b) {
  // An empty box has no corners, so its limits must not be added as points.
  if (b.empty()) return;
  add(b.min);
  add(b.max);
}

// Gives the frame for what stands on the map. Broad ground and walls along the rim are left out,
// so that a large empty plain does not shrink everything else.
Bounds standingBounds(const MapContents& contents) {
  const Bounds& all = contents.bounds;
  const Vec2 extent = all.extent();
  // 20 m for a scene 1000 m across; under 250 m the minimum of 5 m applies.
  const float band = std::max(kRimBand * std::max(extent.x, extent.y), kMinRimBand);
  const auto isGround = [&](const Bounds& b) {
    // Both directions must be wide, so a long narrow road still counts as standing.
    return b.extent().x > extent.x * kGroundSpan && b.extent().y > extent.y * kGroundSpan;
  };
  const auto isRimWall = [&](const Bounds& b) {
    // The whole wall must lie in the band: for the west edge its east side is tested. A building
    // that only reaches into the band is kept.
    return b.max.x <= all.min.x + band || b.min.x >= all.max.x - band || b.max.y <= all.min.y + band ||
           b.min.y >= all.max.y - band;
  };
  Bounds standing;
  for (const Area& a : contents.areas) {
    const Bounds b = outlineBounds(a.outline);
    if (!isGround(b) && !isRimWall(b)) standing.add(b);
  }
  for (const Marker& m : contents.markers) standing.add(m.at);
  // A scene of nothing but ground and rim walls is framed whole.
  return standing.empty() ? all : standing;
}

void drawContents(MapCanvas& canvas, const MapFrame& frame, const MapContents& contents) {
  std::vector<Vec2> pixels;
  const float stroke = strokeWidth(frame.size);
  for (const Area& a : contents.areas) {
    pixels.clear();
    for (const Vec2& p : a.outline) pixels.push_back(frame.toPixel(p));
    const Rgba c = kindColour(a.kind, a.inactive);
    // Trigger volumes are only outlined, so that they do not hide what is inside them.
    if (a.kind == Kind::Trigger) {
      canvas.strokePolygon(pixels, stroke, c);
      continue;
    }
    canvas.fillPolygon(pixels, c);
    // What stands out of the ground gets an edge a shade darker.
    if (a.kind == Kind::Building || a.kind == Kind::Obstacle || a.kind == Kind::TrafficCar)
      canvas.strokePolygon(pixels, stroke * 0.75f, darker(c, kEdgeShade));
  }
  const float r = markerRadius(frame.size);
  for (const Marker& m : contents.markers)
    drawSign(canvas, m.kind, frame.toPixel(m.at), r, m.heading, kindColour(m.kind, m.inactive));
}

std::vector<std::string> stopLabels(std::span<const LevelStop> stops) {
  std::vector<std::string> labels;
  labels.reserve(stops.size());
  int site = 0;
  // A start takes no number: a start and two sites are labelled S, 1 and 2.
  for (const LevelStop& s : stops) labels.push_back(s.kind == LevelStop::Kind::Start ? "S" : std::to_string(++site));
  return labels;
}

void drawStops(MapCanvas& canvas, const MapFrame& frame, std::span<const LevelStop> stops) {
  const float px = fontPx(frame.size);
  const float width = std::max(2.0f, static_cast<float>(frame.size) / 300);
  std::vector<Vec2> route;
  for (const LevelStop& s : stops) route.push_back(frame.toPixel(s.position));
  // The route on a white casing, so that it reads over roads and buildings.
  canvas.polyline(route, width * 2.2f, kPaper);
  // The casing is 2.2 times as wide, so 0.6 of the route's width shows on each side.
  canvas.polyline(route, width, kRoute);
  const std::vector<std::string> labels = stopLabels(stops);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // Large enough for its label.
    const float r =
        std::max({markerRadius(frame.size) * 1.6f, px * 0.75f, canvas.textWidth(labels[i], px) / 2 + px / 4});
    const bool start = stops[i].kind == LevelStop::Kind::Start;
    // A larger disc under the stop's own leaves a rim `width` pixels wide. The discs follow the
    // whole route, so its line never crosses a label.
    canvas.fillCircle(route[i], r + width, start ? kPaper : kRoute);
    canvas.fillCircle(route[i], r, start ? kStart : kJobSite);
    canvas.centredText(route[i], labels[i], px, start ? kPaper : kInk);
  }
}

namespace {

// `kind` matters only for a `KindSign` row; the other signs ignore it.
struct LegendRow {
  enum Sign { KindSign, StartSign, SiteSign, InactiveSign };
  std::string label;
  Sign sign;
  Kind kind = Kind::Ground;
};

// Lists only the kinds that occur, in enum order, then one row for inactive things if there are
// any, then the two stop rows.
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

// The legend's measures, in pixels, from the picture's size.
struct LegendMetrics {
  // `px` must stay declared first, since the other measures are initialised from it. For 1024
  // pixels it is 16, with `pad` 8 and `rowHeight` 23.2.
  float px, pad, swatch, rowHeight, border;
  explicit LegendMetrics(int size)
      : px(fontPx(size)), pad(px * 0.5f), swatch(px * 0.9f), rowHeight(px * 1.45f), border(std::max(1.0f, px / 14)) {}
  float boxWidth(const MapCanvas& canvas, const std::vector<LegendRow>& rows) const {
    float text = 0;
    for (const LegendRow& row : rows) text = std::max(text, canvas.textWidth(row.label, px));
    // Three pads: left of the swatch, between swatch and text, and right of the text.
    return pad * 3 + swatch + text;
  }
};

void drawLegendSign(MapCanvas& canvas, const LegendRow& row, Vec2 topLeft, const LegendMetrics& m) {
  const float s = m.swatch;
  const Vec2 centre = topLeft + Vec2(s / 2);
  switch (row.sign) {
    case LegendRow::StartSign:
      canvas.fillCircle(centre, s / 2, kStart);
      return;
    case LegendRow::SiteSign:
      canvas.fillCircle(centre, s / 2, kRoute);
      canvas.fillCircle(centre, s / 2 - m.border * 1.5f, kJobSite);
      return;
    case LegendRow::InactiveSign:
      // Half in the normal colour and half in the inactive one, to show the difference.
      canvas.fillRect(topLeft.x, topLeft.y, topLeft.x + s / 2, topLeft.y + s, kindColour(Kind::Building));
      canvas.fillRect(topLeft.x + s / 2, topLeft.y, topLeft.x + s, topLeft.y + s, kindColour(Kind::Building, true));
      return;
    case LegendRow::KindSign:
      break;
  }
  const Vec2 square[4] = {topLeft, topLeft + Vec2(s, 0), topLeft + Vec2(s), topLeft + Vec2(0, s)};
  if (row.kind == Kind::Trigger) {
    const float w = m.border * 1.5f;
    // Moved inward by the line's width, because a stroke spreads half its width beyond the path
    // and would leave the swatch.
    const Vec2 inset[4] = {square[0] + Vec2(w), square[1] + Vec2(-w, w), square[2] - Vec2(w), square[3] + Vec2(w, -w)};
    canvas.strokePolygon(inset, w, kindColour(row.kind));
  } else if (isArea(row.kind)) {
    canvas.fillPolygon(square, kindColour(row.kind));
    canvas.strokePolygon(square, m.border, darker(kindColour(row.kind), kEdgeShade));
  } else {
    // Reduced to make room for the inked rim that `drawSign` adds outside the radius.
    drawSign(canvas, row.kind, centre, s / 2 - m.border * 1.5f, Vec2(0, 1), kindColour(row.kind));
  }
}

void drawBox(MapCanvas& canvas, float x0, float y0, float x1, float y1, const LegendMetrics& m) {
  // The border lies outside the given corners, so the paper keeps its full size.
  canvas.fillRect(x0 - m.border, y0 - m.border, x1 + m.border, y1 + m.border, kInk);
  canvas.fillRect(x0, y0, x1, y1, kPaper);
}

void drawLegend(MapCanvas& canvas, const std::vector<LegendRow>& rows, Vec2 topLeft, const LegendMetrics& m) {
  if (rows.empty()) return;
  const float width = m.boxWidth(canvas, rows), height = m.pad * 2 + m.rowHeight * static_cast<float>(rows.size());
  drawBox(canvas, topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height, m);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float top = topLeft.y + m.pad + static_cast<float>(i) * m.rowHeight, x = topLeft.x + m.pad;
    drawLegendSign(canvas, rows[i], Vec2(x, top + (m.rowHeight - m.swatch) / 2), m);
    // Puts the middle of the capitals on the middle of the row, level with the swatch.
    const float baseline = top + (m.rowHeight + canvas.capHeight(m.px)) / 2;
    canvas.text(Vec2(x + m.swatch + m.pad, baseline), rows[i].label, m.px, kInk);
  }
}

// The north arrow: an "N" over an arrowhead pointing up, its foot at `foot`.
// Returns its height.
float drawNorthArrow(MapCanvas& canvas, Vec2 foot, const LegendMetrics& m) {
  const float h = m.px * 1.6f, w = m.px * 0.55f;
  const Vec2 tip = foot - Vec2(0, h);
  // The arrowhead is split down its axis, one half ink and one half paper; both share the notch
  // 0.3 of the height above the foot.
  const Vec2 left[3] = {tip, foot + Vec2(-w, 0), foot - Vec2(0, h * 0.3f)};
  const Vec2 right[3] = {tip, foot - Vec2(0, h * 0.3f), foot + Vec2(w, 0)};
  canvas.fillPolygon(left, kInk);
  canvas.fillPolygon(right, kPaper);
  canvas.strokePolygon(right, m.border, kInk);
  canvas.text(tip - Vec2(0, m.pad * 0.6f), "N", m.px, kInk, MapCanvas::Align::Centre);
  return h + m.pad * 0.6f + canvas.capHeight(m.px);
}

// A bar of a round length in metres, at most `maxWidth` pixels wide, in
// alternate ink and paper quarters, with its box's bottom-left corner at
// `bottomLeft`. Returns the box's height (0 when the world is too large to
// measure).
float drawScaleBar(MapCanvas& canvas, const MapFrame& frame, Vec2 bottomLeft, float maxWidth, const LegendMetrics& m) {
  // At 0.11 m a pixel, 200 usable pixels measure 22 m, so the bar stands for 20 m and is about 182
  // pixels long.
  const float metres = roundLength(frame.metresPerPixel * std::max(maxWidth - 2 * m.pad, 1.0f));
  if (!std::isfinite(metres) || !(metres > 0)) return 0;
  const float length = std::max(1.0f, metres / frame.metresPerPixel);
  const std::string label = fmt::format("{:g} m", metres);
  const float barHeight = std::max(2.0f, m.px * 0.35f), cap = canvas.capHeight(m.px);
  // A label longer than the bar widens the box.
  const float width = std::max(length, canvas.textWidth(label, m.px)) + m.pad * 2;
  // A pad above the label, half a pad between label and bar, and a pad below.
  const float height = m.pad * 2.5f + cap + barHeight;
  const Vec2 topLeft = bottomLeft - Vec2(0, height);
  drawBox(canvas, topLeft.x, topLeft.y, topLeft.x + width, bottomLeft.y, m);
  canvas.text(topLeft + Vec2(m.pad, m.pad + cap), label, m.px, kInk);
  const float x0 = bottomLeft.x + m.pad, y0 = bottomLeft.y - m.pad - barHeight;
  canvas.fillRect(x0, y0, x0 + length, y0 + barHeight, kInk);
  // Over a solid ink bar, paper goes on the second and fourth quarters.
  for (int quarter = 1; quarter < 4; quarter += 2) {
    const float a = x0 + length * static_cast<float>(quarter) / 4,
                b = x0 + length * static_cast<float>(quarter + 1) / 4;
    // Inset by the border above and below, and at the right end of the last quarter, so that ink
    // still closes the bar.
    canvas.fillRect(a, y0 + m.border, b - (quarter == 3 ? m.border : 0), y0 + barHeight - m.border, kPaper);
  }
  return height;
}

Bounds framedBounds(const MapContents& contents, std::span<const LevelStop> stops) {
  Bounds bounds = standingBounds(contents);
  // Stops are added because the standing bounds may leave out the ground they lie on.
  for (const LevelStop& s : stops) bounds.add(Vec2(s.position.x, s.position.z));
  return bounds;
}

// The panel is as wide as the legend, and never more than a third of the picture.
int panelWidth(const MapCanvas& canvas, const std::vector<LegendRow>& rows, const LegendMetrics& m, int size) {
  // The three extra pads are the gaps of one and a half that `drawMap` leaves on either side of
  // the legend.
  return std::min(size / 3, static_cast<int>(std::ceil(m.boxWidth(canvas, rows) + 3 * m.pad)));
}

}  // namespace

MapLayout layoutMap(const MapContents& contents, std::span<const LevelStop> stops, int size) {
  // Only measures text.
  const MapCanvas measure(1, 1, kPaper);
  // Text widths do not depend on the picture's size, so the metrics come from `size` and not from
  // the tiny canvas.
  const LegendMetrics m(size);
  const int panel = panelWidth(measure, legendRows(contents, !stops.empty()), m, size);
  return {MapFrame::fit(framedBounds(contents, stops), size, size - panel), size - panel};
}

void drawMap(MapCanvas& canvas, const MapContents& contents, std::span<const LevelStop> stops) {
  // The picture is taken to be square: the width sets the frame, the panel and the positions down
  // the page.
  const int size = canvas.width();
  const LegendMetrics m(size);
  const MapLayout layout = layoutMap(contents, stops, size);
  canvas.fillRect(0, 0, static_cast<float>(size), static_cast<float>(canvas.height()), kBackground);
  drawContents(canvas, layout.frame, contents);
  drawStops(canvas, layout.frame, stops);
  const float left = static_cast<float>(layout.panelLeft);
  // Areas, signs and the route can run past the map's edge, so the panel is painted over them
  // before the legend is drawn.
  canvas.fillRect(left, 0, static_cast<float>(size), static_cast<float>(size), kBackground);
  canvas.line(Vec2(left, 0), Vec2(left, static_cast<float>(size)), m.border, lighter(kInk, 0.7f));
  const Vec2 panelTop(left + m.pad * 1.5f, m.pad * 1.5f);
  drawLegend(canvas, legendRows(contents, !stops.empty()), panelTop, m);
  const Vec2 bottom(panelTop.x, static_cast<float>(size) - m.pad * 1.5f);
  const float bar = drawScaleBar(canvas, layout.frame, bottom, static_cast<float>(size) - panelTop.x - m.pad * 1.5f, m);
  // The foot moves right by one `px` because the arrow is centred on it. When no bar was drawn its
  // height is 0 and the arrow sits lower.
  drawNorthArrow(canvas, bottom - Vec2(-m.px, bar + m.pad * 2), m);
}

}  // namespace dc::map
