/*
 * Bakes a navigation mesh from the box colliders of objects tagged "road" and answers route and
 * nearest-point queries on it. Recast turns the boxes into polygons by way of a voxel grid; Detour
 * stores the polygons and searches them. Baking is lazy: queries pass through ensureBaked(), which
 * bakes when the mesh is marked stale or the active scene has changed. A build hands over its mesh
 * and query only once every stage has succeeded, so a non-null query means there is a mesh. Routes
 * share one query object and its buffers, so they must not run at the same time.
 */
#include "platform/navigation/navigation_world.h"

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

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/services/log.h"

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
// Counted in cells, as Recast wants it; it is multiplied by the cell size wherever metres are
// needed.
constexpr int kAgentRadiusCells = 2;
constexpr float kMaxSlope = 45.0f;
// Detour's own limit for a polygon's vertices; its mesh builder refuses more.
constexpr int kVertsPerPoly = 6;
// The bit for area 0, so that a caller's area mask can serve directly as Detour's include flags.
constexpr std::uint16_t kWalkableFlag = 1u << NavMesh::WalkableArea;

// A longer corridor is cut off at this many polygons. It then does not end at the target's
// polygon, and route() heads for the last polygon it has.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kMaxSearchNodes = 8192;

// A target counts as on the mesh this close to it (the erosion plus slack).
constexpr float kOnMeshHorizontal = kAgentRadiusCells * kCellSize + 0.5f;
constexpr float kOnMeshVertical = 4.0f;

// Recast and Detour objects must go back through the library's own free functions; overloading
// picks the right one for each pointer type.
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

// The triangles of every road box, wound outwards.
struct RoadGeometry {
  // Flat x, y, z triples, with three vertex indices per triangle in tris: the layout Recast reads.
  std::vector<float> verts;
  std::vector<int> tris;
  // Starts inside out, so that the first corner sets both bounds. With no box it stays infinite,
  // which is why bake() stops before build() when there are no roads.
  Vec3 min{kInfinity}, max{-kInfinity};
  int roads = 0;

  void addBox(const GameObject& go, const BoxCollider& box) {
    // Two triangles per face, by corner number. The number's bits choose the side: 4 is +x, 2 is
    // +y and 1 is +z, so corner 5 is (+x, -y, +z) and the faces made of 2, 3, 6 and 7 are the top.
    static constexpr std::array<std::array<int, 3>, 12> kFaces = {{{0, 1, 3},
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
    std::array<Vec3, 8> corners;
    Vec3 centre(0);
    for (int i = 0; i < 8; ++i) {
      const Vec3 half = box.size() * 0.5f;
      const Vec3 local =
          box.center() + Vec3(i & 4 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 1 ? half.z : -half.z);
      corners[i] = go.transformPoint(local);
      // Nothing has been appended yet, so a box with a non-finite corner is left out whole and is
      // not counted.
      if (!isFinite(corners[i])) return;
      centre += corners[i] / 8.0f;
    }
    // Taken before this box's corners go in, to shift its indices past the earlier boxes: the
    // second box starts at 8.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& c : corners) {
      verts.insert(verts.end(), {c.x, c.y, c.z});
      min = glm::min(min, c);
      max = glm::max(max, c);
    }
    for (const auto& f : kFaces) {
      const Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
      const Vec3 n = glm::cross(b - a, c - a);
      // Compares the normal with the direction from the box's centre to the face. A mirroring
      // scale flips the winding, and Recast judges walkability by the normal's upward part, so a
      // top wound inwards would not count as ground. Swapping the last two corners turns it back.
      const bool outwards = glm::dot(n, (a + b + c) / 3.0f - centre) >= 0;
      tris.insert(tris.end(), {base + f[0], base + (outwards ? f[1] : f[2]), base + (outwards ? f[2] : f[1])});
    }
    // Counts colliders, not objects: a road object with two boxes adds 2.
    ++roads;
  }
};

RoadGeometry collectRoads(Engine& engine) {
  RoadGeometry g;
  engine.forEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy() || !go.compareTag("road")) return;
    for (const BoxCollider* box : go.getComponents<BoxCollider>())
      if (box->enabled() && !box->isTrigger()) g.addBox(go, *box);
  });
  return g;
}

}  // namespace

struct NavigationWorld::Impl {
  // Declared before the query, which points into it: members are destroyed in reverse order, so
  // the query goes first. reset() keeps the same order.
  RecastPtr<dtNavMesh> mesh;
  RecastPtr<dtNavMeshQuery> query;
  int polygons = 0;
  int roads = 0;
  // The bounds of the built mesh. reset() leaves them alone, so they mean something only while
  // query is set.
  Vec3 min{0}, max{0};
  bool loggedNoMesh = false;
  // Infinity equals no finite target, so the first one off the mesh is sure to be logged.
  Vec3 lastOffMeshTarget{kInfinity};

  // Work space that each route overwrites, kept here so that a query neither allocates it nor puts
  // it on the stack.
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
  // Logs the lack of a mesh once per bake, so that code asking every frame does not flood the log.
  bool usable(const char* what) {
    if (query) return true;
    if (!loggedNoMesh) Log::write(fmt::format("NavMesh: {} in a scene without a navigation mesh", what));
    loggedNoMesh = true;
    return false;
  }
};

// Runs the Recast stages in order, each feeding the next: voxels, walkable filters, regions,
// contours, polygons, height detail, then Detour's data. Any failing stage returns false, and the
// smart pointers free what was made so far.
bool NavigationWorld::Impl::build(const RoadGeometry& g) {
  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = kCellSize;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = kMaxSlope;
  // From metres to cells: a height of 2 / 0.25 gives 8, a climb of 1 / 0.25 gives 4. Rounding the
  // height up and the climb down keeps both limits on the strict side if the constants stop
  // dividing evenly.
  cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
  cfg.walkableRadius = kAgentRadiusCells;
  // In cells, as are the two region areas below; with metre cells that makes 40 m and 4 and 400
  // square metres.
  cfg.maxEdgeLen = 40;
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 4;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = 6 * kCellSize;
  cfg.detailSampleMaxError = kCellHeight;
  // A metre of margin all round, and 3 m above the highest corner so that an agent's height fits
  // over the top road.
  const Vec3 lo = g.min - Vec3(1), hi = g.max + Vec3(1, kAgentHeight + 1, 1);
  // Relies on Vec3 being three packed floats, as do the other copies and the pointers to x passed
  // to Detour.
  std::memcpy(cfg.bmin, &lo.x, sizeof cfg.bmin);
  std::memcpy(cfg.bmax, &hi.x, sizeof cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  // Everything starts as not walkable, and the next call marks only triangles within the slope
  // limit. The sides of a level box stay unwalkable but are still rasterised.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return false;
  // The order matters: this filter can make spans walkable again, while the next two only take
  // them away, at ledges and under low ceilings.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return false;
  solid.reset();
  // Must come before the distance field and regions, which are built from what is left. Two cells
  // go from each edge, so a 10 m road keeps about 6 m at most.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return false;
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
  // Recast can succeed and still yield no polygons. The upper limit is there because Detour
  // indexes vertices with 16 bits.
  if (poly->npolys == 0 || poly->nverts >= 0xffff) return false;
  for (int i = 0; i < poly->npolys; ++i) {
    // Read before the next line replaces Recast's area value with the area number used by NavMesh.
    // Queries select by flags, so a polygon whose flags are 0 matches no mask.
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
  // In metres here, where the Recast settings above counted cells.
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
  // DT_TILE_FREE_DATA makes the mesh the owner of the buffer once init succeeds. When it fails,
  // the buffer is still ours to free.
  if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  RecastPtr<dtNavMeshQuery> q(dtAllocNavMeshQuery());
  if (!q || dtStatusFailed(q->init(nav.get(), kMaxSearchNodes))) return false;
  // The query keeps a raw pointer to the mesh; moving the smart pointer does not move the mesh, so
  // that pointer stays good.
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
  // Pulls a far-off point to within 2 m of the mesh's box, so that even a distant target finds a
  // polygon.
  const Vec3 c = glm::clamp(p, min - Vec3(kAgentHeight), max + Vec3(kAgentHeight));
  // The box's diagonal plus the clamp margin: a search box reaching this far each way covers the
  // entire mesh from any clamped point.
  const float whole = glm::length(max - min) + kAgentHeight;
  for (float r : {2.0f, 16.0f, 128.0f, whole}) {
    const Vec3 ext(std::min(r, whole), std::min(std::max(r, kOnMeshVertical), whole), std::min(r, whole));
    dtPolyRef ref = 0;
    // Detour reports success even when the box holds no polygon and leaves ref at 0, so both are
    // checked before settling for this size.
    if (dtStatusSucceed(query->findNearestPoly(&c.x, &ext.x, &filter, &ref, &onMesh.x)) && ref) return ref;
  }
  return 0;
}

bool NavigationWorld::Impl::route(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  // Cleared first, so each early return below leaves an empty path marked invalid.
  path.clearCorners();
  if (!usable("path query")) return false;
  if (!isFinite(from) || !isFinite(to)) {
    Log::write(fmt::format("NavMesh: path from {} to {} refused: not a finite point", point(from), point(to)));
    return false;
  }
  dtQueryFilter filter;
  // Detour's flags are 16 bits wide: AllAreas (-1) becomes 0xffff. A mask without bit 0 matches no
  // polygon and so finds no route.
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
  // When the target's polygon cannot be reached, findPath ends at the reachable polygon it judged
  // nearest. The goal then becomes that polygon's closest point to the target.
  if (polys[count - 1] != endRef) query->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
  int corners = 0;
  // Pulls the corridor of polygons tight into corner points, the start and the goal included.
  if (dtStatusFailed(query->findStraightPath(&start.x, &goal.x, polys.data(), count, straight.data(), nullptr, nullptr,
                                             &corners, kMaxCorners)) ||
      corners == 0)
    return false;
  path.corners.resize(static_cast<std::size_t>(corners));
  std::memcpy(path.corners.data(), straight.data(), sizeof(float) * 3 * static_cast<std::size_t>(corners));
  // Measured from the requested target, not from its snapped point. The limits are 2.5 m across
  // and 4 m in height: at the same height, a target 2 m from the goal is complete and one 3 m away
  // is partial.
  const Vec2 off(to.x - goal.x, to.z - goal.z);
  const bool reached = glm::length(off) <= kOnMeshHorizontal && std::abs(to.y - goal.y) <= kOnMeshVertical;
  path.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  // Logged when the target changes, so asking again for the same point stays quiet. Two targets
  // asked for in turn are logged each time.
  if (!reached && glm::any(glm::notEqual(to, lastOffMeshTarget))) {
    lastOffMeshTarget = to;
    Log::write(fmt::format("NavMesh: target {} is off the mesh, routing to the nearest reachable point {}", point(to),
                           point(goal)));
  }
  return true;
}

bool NavigationWorld::Impl::sample(const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  // Written as a negated comparison so that a NaN distance is refused too. Unlike route(), a
  // missing mesh is not logged.
  if (!query || !isFinite(source) || !(maxDistance > 0)) return false;
  const float whole = glm::length(max - min) + kAgentHeight;
  const float r = std::min(maxDistance, whole);
  const Vec3 ext(r);
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<std::uint16_t>(areaMask & 0xffff));
  dtPolyRef ref = 0;
  Vec3 p(0);
  if (dtStatusFailed(query->findNearestPoly(&source.x, &ext.x, &filter, &ref, &p.x)) || !ref) return false;
  const float d = glm::length(p - source);
  // The search box reaches past the radius at its corners: with a maxDistance of 5, a point offset
  // by (4, 0, 4) lies in the box but is 5.66 away, and is refused.
  if (d > maxDistance) return false;
  hit = NavMeshHit{p, d, true};
  return true;
}

// ---- the world ---------------------------------------------------------------------

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationWorld::current() { return Engine::current().navigation(); }

void NavigationWorld::bake(Engine& engine) {
  // Noted before the work starts, so a scene with no roads or a failed build is not baked again on
  // every query.
  stale_ = false;
  bakedScene_ = engine.activeScene();
  impl_->reset();
  const RoadGeometry roads = collectRoads(engine);
  impl_->roads = roads.roads;
  if (roads.roads == 0) return;
  if (!impl_->build(roads)) {
    impl_->reset();
    // reset() has cleared the count; it is restored so that roadCount() still tells how many
    // colliders were tried.
    impl_->roads = roads.roads;
    Log::write(fmt::format("NavMesh: no walkable surface on the {} road colliders of this scene", roads.roads));
  }
}

void NavigationWorld::ensureBaked(Engine& engine) {
  // A query from a hook of a scene still starting comes before the engine's
  // note of the switch: the scene's identity is checked as well.
  if (stale_ || engine.activeScene() != bakedScene_) bake(engine);
}

// The first query after a scene change pays for the whole bake.
bool NavigationWorld::calculatePath(Engine& engine, const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  ensureBaked(engine);
  return impl_->route(from, to, areaMask, path);
}

bool NavigationWorld::samplePosition(Engine& engine, const Vec3& source, float maxDistance, int areaMask,
                                     NavMeshHit& hit) {
  ensureBaked(engine);
  return impl_->sample(source, maxDistance, areaMask, hit);
}

// Neither count triggers a bake, so both are 0 until the first query. After a failed build this
// one is 0 while roadCount() is not.
int NavigationWorld::polygonCount() const noexcept { return impl_->polygons; }
int NavigationWorld::roadCount() const noexcept { return impl_->roads; }

}  // namespace dc
