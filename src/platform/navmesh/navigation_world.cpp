/*
 * Builds a navigation mesh from the box colliders of road objects with Recast and answers path and
 * nearest-point queries on it with Detour. A query first passes ensureBaked, which bakes again
 * when the mesh is stale or the active scene has changed. Baking collects the boxes' triangles,
 * clipped to a fixed area, and build turns them into a heightfield, regions, contours, polygons
 * and Detour data. Only a build that reaches its end stores a query object, and its presence tells
 * the other methods that there is a mesh. Routes share scratch arrays, so two must not run at once
 * on one world.
 */
#include "platform/navmesh/navigation_world.h"

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/bodies/box_collider.h"
#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dc {

namespace {

// The mesh's build settings, in metres. The roads are 10 to 20 m wide: a
// metre cell keeps the city's grid small, and the two-cell erosion keeps
// every route a little inside the road's edge.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kCellSize = 1.0f;
constexpr float kCellHeight = 0.25f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 1.0f;
constexpr int kAgentRadiusCells = 2;
constexpr float kMaxSlope = 45.0f;
constexpr int kVertsPerPoly = 6;
// Area 0 becomes flag 1 << 0 = 1, so bit i of a query's area mask can be compared directly with
// the polygon flags.
constexpr std::uint16_t kWalkableFlag = 1u << NavMesh::WalkableArea;

// A route over more polygons is cut at this limit, keeping the part from the start; route then
// ends it on the last polygon kept.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// The size of Detour's node pool. A search that uses it up yields the best partial path found so
// far.
constexpr int kMaxSearchNodes = 8192;

// A target counts as on the mesh this close to it (the erosion plus slack).
constexpr float kOnMeshHorizontal = kAgentRadiusCells * kCellSize + 0.5f;
// Also the least vertical reach of the search in nearest, whose first box goes 2 m sideways but 4
// m up and down.
constexpr float kOnMeshVertical = 4.0f;

// These objects come from the libraries' own allocators, so each type has to go back through its
// matching free function rather than delete.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

std::string point(const Vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// ---- the navigation area --------------------------------------------------------------

// The navigation area is 2048 m across (the career city's ground is 1400 m
// wide) and 512 m high: the grid is at most 2050 x 2050 cells, and every span
// height stays far inside the 13 bits of 0.25 m layers a Recast span holds.
// Clipping to it first means no coordinate Recast sees is huge. A box
// reaching beyond kFarthestRoadCorner is no road, and its faces would lose
// their shape when clipped in double precision.
constexpr float kAreaHalfWidth = NavigationWorld::kAreaHalfWidth;
constexpr float kAreaHalfHeight = NavigationWorld::kAreaHalfHeight;
// Indexed by axis (x, y, z), so clipping and the fit test can loop over the axes.
constexpr std::array<float, 3> kAreaMin = {-kAreaHalfWidth, -kAreaHalfHeight, -kAreaHalfWidth};
constexpr std::array<float, 3> kAreaMax = {kAreaHalfWidth, kAreaHalfHeight, kAreaHalfWidth};

std::string areaText() { return fmt::format("|x|, |z| <= {:g} m and |y| <= {:g} m", kAreaHalfWidth, kAreaHalfHeight); }

// A convex polygon being clipped to the area, in double precision: a
// triangle gains at most one point at each of the six planes.
struct ClipPolygon {
  // Three corners plus one point for each of six planes make nine. clipAtPlane appends without a
  // bounds check, so clipping has to start from a triangle.
  std::array<glm::dvec3, 9> points;
  int count = 0;
};

// Keeps the part of `in` where sign * p[axis] <= bound.
void clipAtPlane(const ClipPolygon& in, ClipPolygon& out, int axis, double sign, double bound) {
  out.count = 0;
  // An empty polygon skips the loop, so the modulo by count is not reached with 0 and the result
  // stays empty.
  for (int i = 0; i < in.count; ++i) {
    const glm::dvec3& a = in.points[i];
    const glm::dvec3& b = in.points[(i + 1) % in.count];
    // Signed distances past the plane; 0 or less is kept. With a bound of 1024, a.x = 1000 and b.x
    // = 1048 give -24 and 24, so the edge is cut at -24 / -48 = 0.5, at x = 1024.
    const double da = sign * a[axis] - bound, db = sign * b[axis] - bound;
    if (da <= 0) out.points[out.count++] = a;
    if ((da <= 0) != (db <= 0)) {
      // Exactly one end is kept here, so da and db differ and the division is sound.
      glm::dvec3 p = a + (b - a) * (da / (da - db));
      p[axis] = sign * bound;  // exactly on the plane
      out.points[out.count++] = p;
    }
  }
}

// The part of triangle abc inside the area.
ClipPolygon clipToArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  ClipPolygon p, q;
  p.points[0] = a;
  p.points[1] = b;
  p.points[2] = c;
  p.count = 3;
  for (int axis = 0; axis < 3; ++axis) {
    clipAtPlane(p, q, axis, 1, kAreaMax[axis]);
    // The lower bound is written as an upper bound on the negated axis: x >= -1024 becomes -x <=
    // 1024. Two clips per axis swap the buffers back, so the result ends in p.
    clipAtPlane(q, p, axis, -1, -kAreaMin[axis]);
  }
  return p;
}

// ---- the roads ------------------------------------------------------------------------

using Corners = std::array<Vec3, 8>;  // index bit 2: +x, bit 1: +y, bit 0: +z
using Face = std::array<int, 3>;      // corner indices
using Faces = std::array<Face, 12>;

// Size and centre are in the object's space, and transformPoint brings each corner into the world.
// Corner 5, binary 101, is at +x, -y, +z.
Corners cornersOf(const GameObject& go, const BoxCollider& box) {
  Corners corners;
  const Vec3 half = box.size() * 0.5f;
  for (int i = 0; i < 8; ++i)
    corners[i] = go.transformPoint(box.center() +
                                   Vec3(i & 4 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 1 ? half.z : -half.z));
  return corners;
}

// The box's twelve triangles, each wound outwards.
Faces outwardFaces(const Corners& corners) {
  static constexpr Faces kFaces = {{{0, 1, 3},
                                    {0, 3, 2},
                                    {4, 6, 7},
                                    {4, 7, 5},
                                    {0, 4, 5},
                                    {0, 5, 1},
                                    {2, 3, 7},
                                    {2, 7, 6},
                                    {0, 2, 6},
                                    {0, 6, 4},
                                    {1, 5, 7},
                                    {1, 7, 3}}};
  Vec3 centre(0);
  for (const Vec3& c : corners) centre += c / 8.0f;
  Faces faces;
  for (std::size_t f = 0; f < kFaces.size(); ++f) {
    const auto [i, j, k] = kFaces[f];
    const Vec3 a = corners[i], b = corners[j], c = corners[k];
    // A mirroring transform turns the table's winding inside out, so each triangle is checked
    // against the direction from the box's centre and two corners are swapped if it faces inwards.
    // Recast takes a surface as walkable only when its normal points up enough, so a top wound the
    // wrong way would be lost. A flat box gives 0 and keeps the table's order.
    const bool outwards = glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) >= 0;
    faces[f] = {i, outwards ? j : k, outwards ? k : j};
  }
  return faces;
}

// Where a road box lies against the area, or why it is left out.
enum class RoadFit { Inside, PartlyOutside, Outside, NotFinite, NegativeSize, Absurd };

// The order of the tests decides which reason is reported. Corners are checked for being finite
// before the bounds are used, and a negative size is reported even for a box outside the area.
// Absurd is reached only by a box whose bounds overlap the area.
RoadFit fitOf(const BoxCollider& box, const Corners& corners) {
  Vec3 lo(kInfinity), hi(-kInfinity);
  for (const Vec3& c : corners) {
    if (!isFinite(c)) return RoadFit::NotFinite;
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  if (glm::any(glm::lessThan(box.size(), Vec3(0)))) return RoadFit::NegativeSize;
  bool inside = true;
  for (int axis = 0; axis < 3; ++axis) {
    // Compares axis-aligned bounds, so a turned box can pass although no part of it reaches the
    // area; addBox finds that out by clipping.
    if (hi[axis] < kAreaMin[axis] || lo[axis] > kAreaMax[axis]) return RoadFit::Outside;
    inside = inside && lo[axis] >= kAreaMin[axis] && hi[axis] <= kAreaMax[axis];
  }
  if (inside) return RoadFit::Inside;
  const Vec3 reach = glm::max(glm::abs(lo), glm::abs(hi));
  if (glm::any(glm::greaterThan(reach, Vec3(NavigationWorld::kFarthestRoadCorner)))) return RoadFit::Absurd;
  return RoadFit::PartlyOutside;
}

std::string whyLeftOut(RoadFit fit, const BoxCollider& box) {
  switch (fit) {
    case RoadFit::NotFinite:
      return "its box is not finite";
    case RoadFit::NegativeSize:
      return fmt::format("its box has a negative size ({:g}, {:g}, {:g})", box.size().x, box.size().y, box.size().z);
    case RoadFit::Outside:
      return fmt::format("it lies wholly outside the navigation area ({})", areaText());
    case RoadFit::Absurd:
      return fmt::format("its box reaches more than {:g} km from the origin",
                         NavigationWorld::kFarthestRoadCorner / 1000);
    // addBox asks for a reason only for boxes it leaves out, so these two have none.
    case RoadFit::Inside:
    case RoadFit::PartlyOutside:
      break;
  }
  return {};
}

// The triangles of every road box inside the navigation area, wound outwards.
struct RoadGeometry {
  // Flat arrays as Recast reads them: three floats a vertex, three vertex indices a triangle.
  std::vector<float> verts;
  std::vector<int> tris;
  // Inverted at first, so the first vertex sets both. With no vertex they stay infinite, which is
  // why bake calls build only when there is at least one road.
  Vec3 min{kInfinity}, max{-kInfinity};
  // Counts boxes, not objects.
  int roads = 0;

  void addBox(const GameObject& go, const BoxCollider& box) {
    const Corners corners = cornersOf(go, box);
    RoadFit fit = fitOf(box, corners);
    if (fit == RoadFit::Inside) {
      addWhole(corners, outwardFaces(corners));
    } else if (fit == RoadFit::PartlyOutside && !addClipped(corners, outwardFaces(corners))) {
      fit = RoadFit::Outside;  // its bounds reach in, the box does not
    }
    if (fit == RoadFit::PartlyOutside)
      Log::write(fmt::format("NavMesh: road {} clipped to the navigation area ({})", go.path(), areaText()));
    else if (fit != RoadFit::Inside)
      Log::write(fmt::format("NavMesh: road {} left out: {}", go.path(), whyLeftOut(fit, box)));
    if (fit == RoadFit::Inside || fit == RoadFit::PartlyOutside) ++roads;
  }

 private:
  int addVertex(const Vec3& v) {
    verts.insert(verts.end(), {v.x, v.y, v.z});
    min = glm::min(min, v);
    max = glm::max(max, v);
    return static_cast<int>(verts.size() / 3) - 1;
  }
  void addWhole(const Corners& corners, const Faces& faces) {
    // Face indices run from 0 to 7 within a box, and base moves them past the vertices already
    // there. After one whole box base is 8, so face 0, 1, 3 becomes 8, 9, 11.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& c : corners) addVertex(c);
    for (const Face& f : faces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
  }
  // Each face's part inside the area, as a fan; false when no face has one.
  bool addClipped(const Corners& corners, const Faces& faces) {
    bool any = false;
    for (const Face& f : faces) {
      const ClipPolygon p = clipToArea(corners[f[0]], corners[f[1]], corners[f[2]]);
      // Fewer than three points leave no surface.
      if (p.count < 3) continue;
      any = true;
      const int first = addVertex(Vec3(p.points[0]));
      // A fan around the first point: a convex polygon of five points gives 0-1-2, 0-2-3 and
      // 0-3-4. Each triangle keeps the winding of the face it was cut from.
      for (int i = 2, previous = addVertex(Vec3(p.points[1])); i < p.count; ++i) {
        const int next = addVertex(Vec3(p.points[i]));
        tris.insert(tris.end(), {first, previous, next});
        previous = next;
      }
    }
    return any;
  }
};

RoadGeometry collectRoads(EngineServices& engine) {
  RoadGeometry g;
  engine.forEachObject([&](GameObject& go) {
    // Only what is active and solid at the time of baking counts; later changes to the scene's
    // roads show up at the next bake.
    if (!go.activeInHierarchy() || !go.compareTag("road")) return;
    for (const BoxCollider* box : go.getComponents<BoxCollider>())
      if (box->enabled() && !box->isTrigger()) g.addBox(go, *box);
  });
  return g;
}

}  // namespace

struct NavigationWorld::Impl {
  RecastPtr<dtNavMesh> mesh;
  // Holds a plain pointer to the mesh. Being declared after it, the query is destroyed first, and
  // reset keeps the same order.
  RecastPtr<dtNavMeshQuery> query;
  int polygons = 0;
  int roads = 0;
  // The mesh's bounds, set by build and read only while there is a query, so reset can leave them
  // as they are.
  Vec3 min{0}, max{0};
  bool loggedNoMesh = false;
  // The last target logged as off the mesh. Infinity differs from each target that gets as far as
  // the test, since route refuses points that are not finite.
  Vec3 lastOffMeshTarget{kInfinity};

  // Scratch space that each route overwrites.
  std::array<dtPolyRef, kMaxPathPolys> polys{};
  std::array<float, kMaxCorners * 3> straight{};  // the corners of the last route

  void reset() {
    query.reset();
    mesh.reset();
    polygons = roads = 0;
    loggedNoMesh = false;
    lastOffMeshTarget = Vec3(kInfinity);
  }

  bool build(const RoadGeometry& g);
  dtPolyRef nearest(const Vec3& p, const dtQueryFilter& filter, Vec3& onMesh) const;
  bool route(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);
  bool sample(const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit) const;
  // Logs the lack of a mesh once per bake, however many queries follow.
  bool usable(const char* what) {
    if (query) return true;
    if (!loggedNoMesh) Log::write(fmt::format("NavMesh: {} in a scene without a navigation mesh", what));
    loggedNoMesh = true;
    return false;
  }
};

bool NavigationWorld::Impl::build(const RoadGeometry& g) {
  // False turns off Recast's own logging and timers, so a failed step shows only in build's
  // result.
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = kMaxSlope;
  // In cells of 0.25 m: 2 m of headroom is 8 cells and a 1 m climb is 4. Headroom rounds up and
  // climb rounds down, so rounding does not admit a gap too low or a step too high.
  cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
  cfg.walkableRadius = kAgentRadiusCells;
  // Recast takes edge lengths in cells and region areas in cell counts. With 1 m cells, 40 is 40
  // m, and 400 is a patch of 20 x 20 m, below which a region is merged into a neighbour where
  // possible.
  cfg.maxEdgeLen = 40;
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = 6 * kCellSize;
  cfg.detailSampleMaxError = kCellHeight;
  // Leaves 1 m around and below the roads and 3 m above them. Roads that fill the area's width
  // give 2048 + 2 = 2050 cells, the most the grid can have on a side.
  const Vec3 lo = g.min - Vec3(1), hi = g.max + Vec3(1, kAgentHeight + 1, 1);
  // Copies three floats starting at x, which relies on Vec3 being three packed floats.
  std::memcpy(cfg.bmin, &lo.x, sizeof cfg.bmin);
  std::memcpy(cfg.bmax, &hi.x, sizeof cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  // Triangles start as not walkable and the next call marks only those facing up within the slope
  // limit. Sides and undersides are still rasterized, as obstacles.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return false;
  // The filters must run before compacting, because the compact field takes over only spans still
  // marked walkable. The first one makes low steps walkable; the other two only take spans away,
  // so they come after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return false;
  // Nothing below reads the full heightfield, so its memory goes back before the later stages
  // allocate theirs.
  solid.reset();
  // Takes two cells off each edge before regions and contours are traced, so the polygons keep
  // that distance too. A strip four cells wide or narrower disappears completely.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return false;
  // The region step grows its regions from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *compact)) return false;
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return false;
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return false;
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return false;
  // No polygons means that nothing walkable survived the steps above. Detour keeps vertex indices
  // in 16 bits, which sets the other limit.
  if (poly->npolys == 0 || poly->nverts >= 0xffff) return false;
  for (int i = 0; i < poly->npolys; ++i) {
    // Read before the next line overwrites the area. Query filters match on flags, so a polygon
    // with flags 0 is passed over by each of them.
    const bool walkable = poly->areas[i] == RC_WALKABLE_AREA;
    poly->areas[i] = NavMesh::WalkableArea;
    poly->flags[i] = walkable ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour wants these in metres, unlike the cell counts in cfg: the radius is 2 cells * 1 m = 2
  // m.
  params.walkableHeight = kAgentHeight;
  params.walkableRadius = kAgentRadiusCells * kCellSize;
  params.walkableClimb = kAgentClimb;
  std::memcpy(params.bmin, poly->bmin, sizeof params.bmin);
  std::memcpy(params.bmax, poly->bmax, sizeof params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  RecastPtr<dtNavMesh> nav(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds and frees it with itself.
  // After a failed init it is still ours, hence the dtFree.
  if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  RecastPtr<dtNavMeshQuery> q(dtAllocNavMeshQuery());
  if (!q || dtStatusFailed(q->init(nav.get(), kMaxSearchNodes))) return false;
  // Members are set only when each step has succeeded, so a failure leaves query null. Moving the
  // owning pointer does not move the mesh, so the query's pointer to it stays valid.
  mesh = std::move(nav);
  query = std::move(q);
  polygons = poly->npolys;
  std::memcpy(&min.x, poly->bmin, sizeof(float) * 3);
  std::memcpy(&max.x, poly->bmax, sizeof(float) * 3);
  return true;
}

// The polygon nearest `p` (clamped into the mesh's box), searched in boxes
// that grow until one holds a polygon.
dtPolyRef NavigationWorld::Impl::nearest(const Vec3& p, const dtQueryFilter& filter, Vec3& onMesh) const {
  // Pulls a distant point to within 2 m of the mesh's box. From there no part of that box is
  // farther off on an axis than its side plus 2 m, so the last search, with the diagonal plus 2 m,
  // covers it all.
  const Vec3 c = glm::clamp(p, min - Vec3(kAgentHeight), max + Vec3(kAgentHeight));
  const float whole = glm::length(max - min) + kAgentHeight;
  for (float r : {2.0f, 16.0f, 128.0f, whole}) {
    const Vec3 ext(std::min(r, whole), std::min(std::max(r, kOnMeshVertical), whole), std::min(r, whole));
    dtPolyRef ref = 0;
    // Detour reports success with a reference of 0 when the box holds no polygon, so both have to
    // be checked.
    if (dtStatusSucceed(query->findNearestPoly(&c.x, &ext.x, &filter, &ref, &onMesh.x)) && ref) return ref;
  }
  return 0;
}

bool NavigationWorld::Impl::route(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  // Clearing first means each early return below leaves an invalid path without corners.
  path.clearCorners();
  if (!usable("path query")) return false;
  if (!isFinite(from) || !isFinite(to)) {
    Log::write(fmt::format("NavMesh: path from {} to {} refused: not a finite point", point(from), point(to)));
    return false;
  }
  dtQueryFilter filter;
  // Detour's flags are 16 bits wide, so only areas 0 to 15 can be selected; AllAreas, -1, becomes
  // 0xffff.
  filter.setIncludeFlags(static_cast<std::uint16_t>(areaMask & 0xffff));
  Vec3 start(0), end(0);
  const dtPolyRef startRef = nearest(from, filter, start);
  const dtPolyRef endRef = startRef ? nearest(to, filter, end) : 0;
  if (!startRef || !endRef) return false;
  int count = 0;
  if (dtStatusFailed(
          query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &count, kMaxPathPolys)) ||
      count == 0)
    return false;
  Vec3 goal = end;
  // When the target's polygon cannot be reached, findPath ends on the one nearest to it that it
  // found. The goal then moves to the point of that polygon closest to the target.
  if (polys[count - 1] != endRef) query->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
  int corners = 0;
  // Pulls the run of polygons tight into corner points; without it the path would be polygons
  // rather than positions to walk to.
  if (dtStatusFailed(query->findStraightPath(&start.x, &goal.x, polys.data(), count, straight.data(), nullptr, nullptr,
                                             &corners, kMaxCorners)) ||
      corners == 0)
    return false;
  path.corners.resize(corners);
  std::memcpy(path.corners.data(), straight.data(), sizeof(float) * 3 * corners);
  const Vec2 off(to.x - goal.x, to.z - goal.z);
  // Measured from the point asked for, not from its nearest point on the mesh. At the same height,
  // a target 2 m beside the mesh is within the 2.5 m limit and complete, while one 3 m beside it
  // is partial.
  const bool reached = glm::length(off) <= kOnMeshHorizontal && std::abs(to.y - goal.y) <= kOnMeshVertical;
  path.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  // Repeated queries for the same unreachable target log once; a different one logs again.
  if (!reached && glm::any(glm::notEqual(to, lastOffMeshTarget))) {
    lastOffMeshTarget = to;
    Log::write(fmt::format("NavMesh: target {} is off the mesh, routing to the nearest reachable point {}", point(to),
                           point(goal)));
  }
  return true;
}

bool NavigationWorld::Impl::sample(const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit) const {
  // Reset first, so a failed query does not leave an earlier hit behind.
  hit = NavMeshHit{};
  // Written as a negation so that NaN is refused as well; a test for maxDistance <= 0 would let it
  // through.
  if (!query || !isFinite(source) || !(maxDistance > 0)) return false;
  const float whole = glm::length(max - min) + kAgentHeight;
  // Caps the search box by the mesh's own size, so an infinite limit still gives a finite box.
  const float r = std::min(maxDistance, whole);
  // A point farther than the search box from the mesh's box finds nothing:
  // answered here, so no point handed to Detour is far out.
  if (glm::any(glm::greaterThan(glm::max(min - source, source - max), Vec3(r)))) return false;
  const Vec3 ext(r);
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<std::uint16_t>(areaMask & 0xffff));
  dtPolyRef ref = 0;
  Vec3 p(0);
  if (dtStatusFailed(query->findNearestPoly(&source.x, &ext.x, &filter, &ref, &p.x)) || !ref) return false;
  const float d = glm::length(p - source);
  // The search box reaches about 1.73 times farther at its corners than along its axes, so a point
  // found there can still be too far away.
  if (d > maxDistance) return false;
  hit = NavMeshHit{p, d, true};
  return true;
}

// ---- the world ---------------------------------------------------------------------

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationWorld::current() { return EngineServices::bound().navigation(); }

void NavigationWorld::bake(EngineServices& engine) {
  // Marked as baked before the work starts, so a scene whose build fails is not baked again by
  // each query.
  stale_ = false;
  bakedScene_ = engine.activeScene();
  impl_->reset();
  const RoadGeometry roads = collectRoads(engine);
  impl_->roads = roads.roads;
  if (roads.roads > 0 && !impl_->build(roads)) {
    impl_->reset();
    // reset cleared the count, so it is put back: roadCount still tells how many roads were found
    // although there is no mesh.
    impl_->roads = roads.roads;
    Log::write(fmt::format("NavMesh: no walkable surface on the {} road colliders of this scene", roads.roads));
  }
}

void NavigationWorld::ensureBaked(EngineServices& engine) {
  // A query from a hook of a scene still starting comes before the engine's
  // note of the switch: the scene's identity is checked as well.
  if (stale_ || engine.activeScene() != bakedScene_) bake(engine);
}

// The first query after a scene switch pays for the bake; later ones go straight to the search.
bool NavigationWorld::calculatePath(EngineServices& engine, const Vec3& from, const Vec3& to, int areaMask,
                                    NavMeshPath& path) {
  ensureBaked(engine);
  return impl_->route(from, to, areaMask, path);
}

bool NavigationWorld::samplePosition(EngineServices& engine, const Vec3& source, float maxDistance, int areaMask,
                                     NavMeshHit& hit) {
  ensureBaked(engine);
  return impl_->sample(source, maxDistance, areaMask, hit);
}

// Both counts come from the last bake, and reading them does not start one, so they are 0 until a
// query or a call to bake has run.
int NavigationWorld::polygonCount() const noexcept { return impl_->polygons; }
int NavigationWorld::roadCount() const noexcept { return impl_->roads; }

}  // namespace dc
