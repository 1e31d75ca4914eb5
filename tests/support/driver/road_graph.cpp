#include "support/driver/road_graph.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"

namespace dc::driver {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kArcStep = 1.5f;      // metres between the points of a rounded turn
constexpr float kAlongStreet = 0.5f;  // cosine to a street within which a heading runs along it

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

// The junctions on the shortest way from a to b (empty when the way stays
// on a's piece), or none. It runs over the pieces travelled one way or the
// other, so a way never turns back at a junction: state 2p + 1 is piece p
// driven from its `from` junction to its `to`, 2p the other way. `depart`
// and `arrive` are travel senses along a's and b's pieces (0 either).
std::optional<std::vector<int>> RoadGraph::shortestJunctions(const RoadPoint& a, int depart, const RoadPoint& b,
                                                             int arrive) const {
  const float aLength = pieceLength(a.piece), bLength = pieceLength(b.piece);
  if (a.piece == b.piece) {
    const int sense = b.along > a.along ? 1 : b.along < a.along ? -1 : 0;
    // Straight along the piece when the headings allow: no way round is shorter.
    if ((depart == 0 || sense == 0 || depart == sense) && (arrive == 0 || sense == 0 || arrive == sense))
      return std::vector<int>{};
  }
  const auto endOf = [&](std::size_t state) {
    const Piece& p = pieces_[state / 2];
    return state % 2 ? p.to : p.from;
  };
  const std::size_t n = pieces_.size() * 2;
  std::vector<float> dist(n, kInf);
  std::vector<int> previous(n, -1);
  std::vector<bool> done(n, false);
  const auto pa = static_cast<std::size_t>(a.piece);
  if (depart >= 0) dist[2 * pa + 1] = aLength - a.along;
  if (depart <= 0) dist[2 * pa] = a.along;
  for (;;) {
    std::size_t s = n;
    for (std::size_t i = 0; i < n; ++i)
      if (!done[i] && dist[i] < kInf && (s == n || dist[i] < dist[s])) s = i;
    if (s == n) break;
    done[s] = true;
    const int j = endOf(s);
    for (int q : junctions_[static_cast<std::size_t>(j)].pieces) {
      if (static_cast<std::size_t>(q) == s / 2) continue;  // no turning back
      const std::size_t next = 2 * static_cast<std::size_t>(q) + (pieces_[static_cast<std::size_t>(q)].from == j);
      const float d = dist[s] + pieceLength(q);
      if (d < dist[next]) {
        dist[next] = d;
        previous[next] = static_cast<int>(s);
      }
    }
  }
  // The best state that ends at the junction b's piece is entered from (by
  // another piece), with the metres from there to b.
  const Piece& pb = pieces_[static_cast<std::size_t>(b.piece)];
  std::size_t best = n;
  float bestDistance = kInf;
  const auto consider = [&](int junction, float more) {
    for (std::size_t s = 0; s < n; ++s)
      if (s / 2 != static_cast<std::size_t>(b.piece) && endOf(s) == junction && dist[s] + more < bestDistance) {
        bestDistance = dist[s] + more;
        best = s;
      }
  };
  if (arrive >= 0) consider(pb.from, b.along);
  if (arrive <= 0) consider(pb.to, bLength - b.along);
  if (best == n) return std::nullopt;
  std::vector<int> way;
  for (int s = static_cast<int>(best); s >= 0; s = previous[static_cast<std::size_t>(s)])
    way.push_back(endOf(static_cast<std::size_t>(s)));
  std::reverse(way.begin(), way.end());
  return way;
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
      shortestJunctions(*a, travelSense(*a, departHeading), *b, travelSense(*b, arriveHeading));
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
