#include "autoplay/road_graph.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"
#include "platform/navmesh/nav_mesh.h"

namespace dc::driver {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kArcStep = 1.5f;        // metres between the points of a rounded turn
constexpr float kAlongStreet = 0.5f;    // cosine to a street within which a heading runs along it
constexpr float kPathStep = 0.5f;       // metres between the points of a mesh path looked up on the slabs
constexpr float kOnSlab = 1.5f;         // a mesh point this near a slab's top height lies on it
constexpr std::size_t kLeadPieces = 2;  // pieces a way may take off its start, or onto its goal, round a block

// `lead` and every chain of up to `pieces` more junctions on from its last,
// the first piece not `barred` and none back along the one before: the ways
// off a junction (or, reversed, onto one).
void addLeads(const RoadGraph& g, std::vector<int> lead, int barred, std::size_t pieces,
              std::vector<std::vector<int>>& out) {
  out.push_back(lead);
  if (pieces == 0) return;
  const int j = lead.back();
  for (int q : g.junctions()[static_cast<std::size_t>(j)].pieces) {
    if (q == barred) continue;
    std::vector<int> longer = lead;
    longer.push_back(g.across(q, j));
    addLeads(g, std::move(longer), q, pieces - 1, out);
  }
}

// The world footprint of a box collider, whatever its object's pose.
Slab footprint(const GameObject& g, const BoxCollider& box) {
  Slab s;
  s.min = Vec2(kInf);
  s.max = Vec2(-kInf);
  s.top = -kInf;
  const Vec3 half = box.size() * 0.5f;
  for (float x : {-half.x, half.x})
    for (float y : {-half.y, half.y})
      for (float z : {-half.z, half.z}) {
        const Vec3 p = g.transformPoint(box.center() + Vec3(x, y, z));
        s.min = glm::min(s.min, ground(p));
        s.max = glm::max(s.max, ground(p));
        s.top = std::max(s.top, p.y);
      }
  s.path = g.path();
  return s;
}

bool touching(const Slab& a, const Slab& b) {
  return a.min.x <= b.max.x + kTouchGap && b.min.x <= a.max.x + kTouchGap && a.min.y <= b.max.y + kTouchGap &&
         b.min.y <= a.max.y + kTouchGap;
}

Vec2 rotated(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A turn of the lane path: where the lanes of the legs before and after a
// centre-line point meet (two points when it turns back on itself).
struct Corner {
  Vec2 in{0}, out{0};
  Vec2 d1{0}, d2{0};
  bool round = false;
};

Corner cornerAt(Vec2 p, Vec2 d1, Vec2 d2) {
  const Vec2 r1 = rightOf(d1) * kLaneOffset, r2 = rightOf(d2) * kLaneOffset;
  const float dot = glm::dot(d1, d2);
  if (dot > 0.999f) return {p + r2, p + r2, d1, d2, false};
  if (dot < -0.999f) return {p + r1, p + r2, d1, d2, false};  // back the way it came: across to the other lane
  // The lanes' lines p + r1 + t d1 and p + r2 + s d2 meet at k.
  const float t = cross(r2 - r1, d2) / cross(d1, d2);
  const Vec2 k = p + r1 + d1 * t;
  return {k, k, d1, d2, true};
}

// The arc of at most `radius` that rounds a corner, its tangent points
// within `reach` of the corner's point.
void addArc(std::vector<Vec2>& out, const Corner& c, float radius, float reach) {
  const float angle = std::acos(std::clamp(glm::dot(c.d1, c.d2), -1.0f, 1.0f));
  const float half = std::tan(angle / 2);
  const float tangent = std::min(radius * half, reach);
  const float arcRadius = tangent / half;
  const Vec2 a = c.in - c.d1 * tangent;
  const bool right = cross(c.d1, c.d2) < 0;
  const Vec2 centre = a + (right ? rightOf(c.d1) : -rightOf(c.d1)) * arcRadius;
  const float sweep = right ? -angle : angle;
  const int n = std::max(2, static_cast<int>(std::ceil(arcRadius * angle / kArcStep)));
  for (int i = 0; i <= n; ++i) out.push_back(centre + rotated(a - centre, sweep * static_cast<float>(i) / n));
}

}  // namespace

std::vector<Vec2> lanePath(const std::vector<Vec2>& centreLine, float turnRadius) {
  std::vector<Vec2> pts;
  for (Vec2 p : centreLine)
    if (pts.empty() || glm::distance(pts.back(), p) > 0.01f) pts.push_back(p);
  if (pts.size() < 2) return pts;
  const std::size_t legs = pts.size() - 1;
  std::vector<Vec2> dir(legs);
  for (std::size_t i = 0; i < legs; ++i) dir[i] = glm::normalize(pts[i + 1] - pts[i]);

  // The lane's corners, from the start's lane point to the goal's.
  std::vector<Corner> corners;
  const Vec2 first = pts.front() + rightOf(dir.front()) * kLaneOffset;
  corners.push_back({first, first, dir.front(), dir.front(), false});
  for (std::size_t i = 1; i < legs; ++i) corners.push_back(cornerAt(pts[i], dir[i - 1], dir[i]));
  const Vec2 last = pts.back() + rightOf(dir.back()) * kLaneOffset;
  corners.push_back({last, last, dir.back(), dir.back(), false});

  // A turn may take all of a leg that ends at the start or the goal, and
  // half of one it shares with another turn.
  std::vector<Vec2> path;
  const auto add = [&](Vec2 p) {
    if (path.empty() || glm::distance(path.back(), p) > 0.01f) path.push_back(p);
  };
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Corner& c = corners[i];
    if (!c.round) {
      add(c.in);
      add(c.out);
      continue;
    }
    const float before = glm::distance(corners[i - 1].out, c.in) * (i == 1 ? 1.0f : 0.5f);
    const float after = glm::distance(c.out, corners[i + 1].in) * (i + 2 == corners.size() ? 1.0f : 0.5f);
    std::vector<Vec2> arc;
    addArc(arc, c, turnRadius, std::min(before, after));
    for (Vec2 p : arc) add(p);
  }
  return path;
}

RoadGraph RoadGraph::read() {
  RoadGraph g;
  for (GameObject* o : GameObject::findGameObjectsWithTag("road")) {
    const auto* box = o->getComponent<BoxCollider>();
    if (!box || !box->enabled()) continue;
    g.addSlab(o->name(), footprint(*o, *box));
  }
  g.join();
  return g;
}

void RoadGraph::addSlab(std::string_view name, Slab slab) {
  if (name == "Junction")
    junctions_.push_back({std::move(slab), {}});
  else if (name == "Road" || name == "Bridge")
    pieces_.push_back({std::move(slab), -1, -1, name == "Bridge"});
}

// Each piece to the two junctions at its ends.
void RoadGraph::join() {
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    Piece& piece = pieces_[p];
    std::vector<int> ends;
    for (std::size_t j = 0; j < junctions_.size(); ++j)
      if (touching(piece.slab, junctions_[j].slab)) ends.push_back(static_cast<int>(j));
    if (ends.size() != 2)
      throw RoadGraphError(fmt::format("road slab {} touches {} junctions; a piece needs one at each end",
                                       piece.slab.path, ends.size()));
    const Vec2 size = piece.slab.max - piece.slab.min;
    const int axis = size.x >= size.y ? 0 : 1;
    const Vec2 a = junctionCentre(ends[0]), b = junctionCentre(ends[1]);
    const Vec2 c = piece.slab.centre();
    if ((a[axis] - c[axis]) * (b[axis] - c[axis]) >= 0)
      throw RoadGraphError(fmt::format("road slab {} touches junctions {} and {} on the same side", piece.slab.path,
                                       junctions_[static_cast<std::size_t>(ends[0])].slab.path,
                                       junctions_[static_cast<std::size_t>(ends[1])].slab.path));
    piece.from = ends[0];
    piece.to = ends[1];
    for (int j : ends) junctions_[static_cast<std::size_t>(j)].pieces.push_back(static_cast<int>(p));
  }
}

float RoadGraph::pieceLength(int p) const {
  const Piece& piece = pieces_[static_cast<std::size_t>(p)];
  return glm::distance(junctionCentre(piece.from), junctionCentre(piece.to));
}

int RoadGraph::across(int piece, int junction) const {
  const Piece& p = pieces_[static_cast<std::size_t>(piece)];
  return p.from == junction ? p.to : p.from;
}

std::optional<RoadPoint> RoadGraph::nearest(Vec3 world) const {
  std::optional<RoadPoint> best;
  float bestDistance = kInf;
  const Vec2 q = ground(world);
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    const Vec2 a = junctionCentre(pieces_[p].from), b = junctionCentre(pieces_[p].to);
    const float length = glm::distance(a, b);
    const float along = std::clamp(glm::dot(q - a, b - a) / length, 0.0f, length);
    const Vec2 at = a + (b - a) * (along / length);
    const float d = glm::distance(q, at);
    if (d < bestDistance) {
      bestDistance = d;
      best = RoadPoint{Vec3(at.x, pieces_[p].slab.top, at.y), static_cast<int>(p), along};
    }
  }
  return best;
}

int RoadGraph::travelSense(const RoadPoint& p, Vec2 heading) const {
  const Vec2 along = pieceDirection(p.piece);
  const float length = glm::length(heading);
  if (length < 1e-6f) return 0;
  const float c = glm::dot(along, heading) / length;
  return c > kAlongStreet ? 1 : c < -kAlongStreet ? -1 : 0;
}

// The junctions from a to b: off a's piece the way `depart` allows, then
// the navigation mesh's path, then onto b's piece the way `arrive` allows
// (travel senses, 0 either). A way never turns back at a junction (it
// never leaves a piece onto the same piece), so where the mesh's path would
// (a goal behind the truck, a lane the other way) the way takes a piece or
// two off a's junction, or onto b's, first and asks the mesh from there:
// round the block. Of the ways found with the fewest such pieces, the
// shortest along the centre lines.
std::optional<std::vector<int>> RoadGraph::junctionsOfWay(const RoadPoint& a, int depart, const RoadPoint& b,
                                                          int arrive) const {
  if (a.piece == b.piece) {
    const int sense = b.along > a.along ? 1 : b.along < a.along ? -1 : 0;
    // Straight along the piece when the headings allow: no way round is shorter.
    if ((depart == 0 || sense == 0 || depart == sense) && (arrive == 0 || sense == 0 || arrive == sense))
      return std::vector<int>{};
  }
  const Piece& pa = pieces_[static_cast<std::size_t>(a.piece)];
  const Piece& pb = pieces_[static_cast<std::size_t>(b.piece)];
  std::vector<std::vector<int>> leaving, arriving;
  if (depart >= 0) addLeads(*this, {pa.to}, a.piece, kLeadPieces, leaving);
  if (depart <= 0) addLeads(*this, {pa.from}, a.piece, kLeadPieces, leaving);
  if (arrive >= 0) addLeads(*this, {pb.from}, b.piece, kLeadPieces, arriving);
  if (arrive <= 0) addLeads(*this, {pb.to}, b.piece, kLeadPieces, arriving);
  for (std::vector<int>& lead : arriving) std::reverse(lead.begin(), lead.end());

  std::map<std::pair<int, int>, std::optional<std::vector<int>>> meshWays;
  const auto meshWay = [&](int from, int to) -> const std::optional<std::vector<int>>& {
    auto it = meshWays.find({from, to});
    if (it == meshWays.end()) it = meshWays.emplace(std::pair{from, to}, meshJunctions(from, to)).first;
    return it->second;
  };
  for (std::size_t pieces = 0; pieces <= kLeadPieces; ++pieces) {
    std::optional<std::vector<int>> best;
    float bestLength = kInf;
    for (const std::vector<int>& off : leaving)
      for (const std::vector<int>& on : arriving) {
        if (std::max(off.size(), on.size()) != pieces + 1) continue;
        const std::optional<std::vector<int>>& middle = meshWay(off.back(), on.front());
        if (!middle) continue;
        std::vector<int> way(off);
        way.insert(way.end(), middle->begin() + 1, middle->end());
        way.insert(way.end(), on.begin() + 1, on.end());
        const float length = wayLength(a, way, b);
        if (length < bestLength) {
          bestLength = length;
          best = std::move(way);
        }
      }
    if (best) return best;
  }
  return std::nullopt;
}

std::optional<std::vector<int>> RoadGraph::meshJunctions(int from, int to) const {
  if (from == to) return std::vector<int>{from};
  const auto centre = [&](int j) {
    const Slab& s = junctions_[static_cast<std::size_t>(j)].slab;
    return Vec3(s.centre().x, s.top, s.centre().y);
  };
  NavMeshPath path;
  if (!NavMesh::calculatePath(centre(from), centre(to), NavMesh::AllAreas, path) ||
      path.status != NavMeshPathStatus::PathComplete)
    return std::nullopt;
  std::vector<int> way{from};
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 p = path.corners[i], q = path.corners[i + 1];
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(p, q) / kPathStep)));
    for (int k = 1; k <= steps; ++k) {
      const int j = junctionAt(glm::mix(p, q, static_cast<float>(k) / static_cast<float>(steps)));
      if (j >= 0 && j != way.back()) way.push_back(j);
    }
  }
  if (way.back() != to) way.push_back(to);
  return way;
}

int RoadGraph::junctionAt(Vec3 p) const {
  for (std::size_t j = 0; j < junctions_.size(); ++j) {
    const Slab& s = junctions_[j].slab;
    if (s.contains(ground(p), kTouchGap) && std::abs(p.y - s.top) <= kOnSlab) return static_cast<int>(j);
  }
  return -1;
}

int RoadGraph::pieceBetween(int a, int b) const {
  for (int p : junctions_[static_cast<std::size_t>(a)].pieces)
    if (across(p, a) == b) return p;
  return -1;
}

// The centre-line metres of a way from a through `way`'s junctions to b;
// infinite when two of its junctions in turn share no piece or it leaves a
// piece onto the same piece.
float RoadGraph::wayLength(const RoadPoint& a, const std::vector<int>& way, const RoadPoint& b) const {
  float length = 0;
  int piece = a.piece;
  Vec2 at = ground(a.position);
  for (std::size_t i = 0; i < way.size(); ++i) {
    if (i > 0) {
      const int next = pieceBetween(way[i - 1], way[i]);
      if (next < 0 || next == piece) return kInf;
      piece = next;
    }
    length += glm::distance(at, junctionCentre(way[i]));
    at = junctionCentre(way[i]);
  }
  if (!way.empty() && piece == b.piece) return kInf;
  return length + glm::distance(at, ground(b.position));
}

std::optional<Route> RoadGraph::route(Vec3 from, Vec3 to, float turnRadius) const {
  return route(from, Vec2(0), to, Vec2(0), turnRadius);
}

std::optional<Route> RoadGraph::route(Vec3 from, Vec3 to, Vec2 arriveHeading, float turnRadius) const {
  return route(from, Vec2(0), to, arriveHeading, turnRadius);
}

std::optional<Route> RoadGraph::route(Vec3 from, Vec2 departHeading, Vec3 to, Vec2 arriveHeading,
                                      float turnRadius) const {
  const std::optional<std::vector<Vec2>> centreLine = way(from, departHeading, to, arriveHeading);
  if (!centreLine) return std::nullopt;
  return routeAlong(lanePath(*centreLine, turnRadius), nearest(from)->position.y);
}

std::optional<std::vector<Vec2>> RoadGraph::way(Vec3 from, Vec2 departHeading, Vec3 to, Vec2 arriveHeading) const {
  const std::optional<RoadPoint> a = nearest(from), b = nearest(to);
  if (!a || !b) return std::nullopt;
  const std::optional<std::vector<int>> junctions =
      junctionsOfWay(*a, travelSense(*a, departHeading), *b, travelSense(*b, arriveHeading));
  if (!junctions) return std::nullopt;
  std::vector<Vec2> centreLine{ground(a->position)};
  for (int j : *junctions) centreLine.push_back(junctionCentre(j));
  centreLine.push_back(ground(b->position));
  return centreLine;
}

Vec2 RoadGraph::pieceDirection(int p) const {
  const Piece& piece = pieces_[static_cast<std::size_t>(p)];
  return glm::normalize(junctionCentre(piece.to) - junctionCentre(piece.from));
}

Vec2 RoadGraph::laneHeading(Vec3 world) const {
  const RoadPoint p = nearest(world).value();
  const Vec2 u = pieceDirection(p.piece);
  return glm::dot(ground(world) - ground(p.position), rightOf(u)) >= 0 ? u : -u;
}

Vec2 RoadGraph::alongLane(Vec3 world, Vec2 heading, float along, float lateral) const {
  const RoadPoint p = nearest(world).value();
  const Piece& piece = pieces_[static_cast<std::size_t>(p.piece)];
  const Vec2 a = junctionCentre(piece.from), u = pieceDirection(p.piece);
  const Vec2 d = glm::dot(u, heading) >= 0 ? u : -u;
  // Measured from the point's projection on the street's line, not the
  // nearest road point, so that a point beyond a street's end keeps its place.
  const Vec2 onLine = a + u * glm::dot(ground(world) - a, u);
  return onLine + d * along + rightOf(d) * lateral;
}

Route routeAlong(const std::vector<Vec2>& points, float top) {
  Route r;
  r.waypoints.reserve(points.size());
  for (Vec2 p : points) {
    if (!r.waypoints.empty()) r.length += glm::distance(ground(r.waypoints.back()), p);
    r.waypoints.emplace_back(p.x, top, p.y);
  }
  return r;
}

bool RoadGraph::onRoad(Vec3 world, float margin) const {
  const Vec2 p = ground(world);
  return std::any_of(junctions_.begin(), junctions_.end(),
                     [&](const Junction& j) { return j.slab.contains(p, margin); }) ||
         std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& s) { return s.slab.contains(p, margin); });
}

}  // namespace dc::driver
