#pragma once
// The road network of a loaded scene, read back from its road slabs: every
// active "road"-tagged box named "Junction", "Road" or "Bridge". Junctions
// are the nodes (at their centres); a Road or Bridge is an edge between the
// two junctions it touches at its ends. The way a route takes is the scene's
// navigation mesh's (the route line's): the junctions its path passes, read
// off the network. Routes run on the right-hand driving lane, with the turns
// through junctions rounded to an arc a truck can follow.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace dc::driver {

inline constexpr float kLaneOffset = 3;   // driving lane centre, right of the centre line (m)
inline constexpr float kTouchGap = 0.5f;  // slabs this close count as touching (m)

// Right of a direction on the ground (x east, z north): east for north.
inline Vec2 rightOf(Vec2 d) { return Vec2(d.y, -d.x); }
inline Vec2 ground(Vec3 p) { return Vec2(p.x, p.z); }

// A slab's footprint on the ground and the height of its top.
struct Slab {
  Vec2 min{0}, max{0};
  float top = 0;
  std::string path;  // the object, for messages

  Vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p, float margin = 0) const {
    return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
  }
};

struct Junction {
  Slab slab;
  std::vector<int> pieces;  // the pieces that end here
};

// A straight Road or Bridge from one junction's centre to another's.
struct Piece {
  Slab slab;
  int from = -1, to = -1;
  bool bridge = false;
};

// A point on a piece's centre line.
struct RoadPoint {
  Vec3 position{0};
  int piece = -1;
  float along = 0;  // metres from the piece's `from` junction
};

struct Route {
  std::vector<Vec3> waypoints;  // on the right-hand lane, at the road's top
  float length = 0;
};

// Ground points as a route at height `top`.
Route routeAlong(const std::vector<Vec2>& points, float top = 0);

// A scene whose road slabs do not make a network: names the object and why.
class RoadGraphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoadGraph {
 public:
  // The network of the loaded scenes (throws RoadGraphError).
  static RoadGraph read();

  const std::vector<Junction>& junctions() const { return junctions_; }
  const std::vector<Piece>& pieces() const { return pieces_; }

  Vec2 junctionCentre(int j) const { return junctions_[static_cast<std::size_t>(j)].slab.centre(); }
  float pieceLength(int p) const;
  // The unit ground direction from a piece's `from` junction to its `to`.
  Vec2 pieceDirection(int p) const;
  // The junction at the other end of a piece.
  int across(int piece, int junction) const;

  // The nearest point of the network's centre lines; none without pieces.
  std::optional<RoadPoint> nearest(Vec3 world) const;
  // The way from the road point nearest `from` to the one nearest `to`
  // through the junctions the running scene's navigation mesh's path passes,
  // on the right-hand lane, turns rounded to `turnRadius` where the legs
  // allow it; none when the mesh has no path. It never turns back at a
  // junction.
  std::optional<Route> route(Vec3 from, Vec3 to, float turnRadius = 9) const;
  // As above, arriving travelling along `arriveHeading` (a ground direction):
  // the route ends on the lane whose traffic runs that way, going round the
  // block if it must. A heading across the goal's street leaves the choice
  // to the route.
  std::optional<Route> route(Vec3 from, Vec3 to, Vec2 arriveHeading, float turnRadius = 9) const;
  // As above, also leaving the start along `departHeading` (a truck that
  // stands facing one way drives off that way).
  std::optional<Route> route(Vec3 from, Vec2 departHeading, Vec3 to, Vec2 arriveHeading, float turnRadius = 9) const;
  // The centre line of that route: the road point nearest `from`, the
  // junctions on the way, the road point nearest `to`. A caller may carry
  // it on past the goal (or join several) before laying the lane on it.
  std::optional<std::vector<Vec2>> way(Vec3 from, Vec2 departHeading, Vec3 to, Vec2 arriveHeading) const;

  // The direction of the traffic on the lane beside which a point lies:
  // along its street, the way that has the point on its right.
  Vec2 laneHeading(Vec3 world) const;
  // The ground point `along` metres on from the road point nearest `world`,
  // going the way of `heading` along its street, and `lateral` metres to
  // the right of the centre line; on the street's line past its ends too.
  Vec2 alongLane(Vec3 world, Vec2 heading, float along, float lateral = 0) const;
  // Whether a ground point lies on a slab (within `margin` of one).
  bool onRoad(Vec3 world, float margin = 0) const;

 private:
  void addSlab(std::string_view name, Slab slab);
  void join();
  // Which ways along its piece a heading allows at a road point: +1 from
  // the piece's `from` junction toward its `to`, -1 back, 0 either.
  int travelSense(const RoadPoint& p, Vec2 heading) const;
  // The junctions from a to b (empty when the way stays on a's piece), or none.
  std::optional<std::vector<int>> junctionsOfWay(const RoadPoint& a, int depart, const RoadPoint& b, int arrive) const;
  // The junctions the navigation mesh's path from one junction's centre to
  // another's passes, both ends included; none without a complete path.
  std::optional<std::vector<int>> meshJunctions(int from, int to) const;
  // The junction whose slab holds a point of a mesh path, or -1.
  int junctionAt(Vec3 p) const;
  // The piece joining two junctions, or -1.
  int pieceBetween(int a, int b) const;
  float wayLength(const RoadPoint& a, const std::vector<int>& way, const RoadPoint& b) const;

  std::vector<Junction> junctions_;
  std::vector<Piece> pieces_;
};

// The lane path through centre-line points: each leg shifted to its right by
// the lane offset, the corners rounded (exposed for the tests of the shape).
std::vector<Vec2> lanePath(const std::vector<Vec2>& centreLine, float turnRadius);

}  // namespace dc::driver
