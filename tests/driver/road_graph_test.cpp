// The road network read back from a grid of slabs, and routes on it: the
// way the navigation mesh takes, the right-hand lane, the turns through the
// junctions, the last leg to the road point nearest the goal; slabs that
// make no network are refused by name.
#include "autoplay/road_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/grid_city.h"

namespace dc::test {
namespace {

using driver::RoadGraph;
using driver::RoadGraphError;
using driver::Route;

// The grid, plus a bridge in place of one piece and slabs the graph leaves
// out: an inactive road, an untagged one and a tagged one of another name.
json gridWithBridgeAndDecoys() {
  json roads = streetGrid(3, 3, 100);
  for (json& o : roads["children"])
    if (o["name"] == "Road" && o["position"] == vec(150, 0, 200)) o["name"] = "Bridge";
  json inactive = slab("Road", 250, 0, 84, 16);
  inactive["active"] = false;
  json untagged = slab("Road", 250, 100, 84, 16);
  untagged["tag"] = "Untagged";
  roads["children"].push_back(inactive);
  roads["children"].push_back(untagged);
  roads["children"].push_back(slab("Kerb", 250, 200, 84, 16));
  return roads;
}

TEST(RoadGraph, ReadsTheGridsJunctionsAndPieces) {
  GridCity city(json::array(), gridWithBridgeAndDecoys());
  const RoadGraph g = RoadGraph::read();
  ASSERT_EQ(g.junctions().size(), 9u);
  ASSERT_EQ(g.pieces().size(), 12u);
  int bridges = 0;
  for (std::size_t p = 0; p < g.pieces().size(); ++p) {
    const auto& piece = g.pieces()[p];
    EXPECT_NE(piece.from, piece.to);
    EXPECT_FLOAT_EQ(g.pieceLength(static_cast<int>(p)), 100);
    bridges += piece.bridge;
  }
  EXPECT_EQ(bridges, 1);
  // Corners end two pieces, the sides' middles three, the centre four.
  for (const auto& j : g.junctions()) {
    const Vec2 c = j.slab.centre();
    const int sides = (c.x == 100) + (c.y == 100);
    EXPECT_EQ(j.pieces.size(), 2u + sides) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(j.slab.top, kRoadTop);
  }

  const auto near = g.nearest(Vec3(107, 3, 40));  // beside the street x = 100
  ASSERT_TRUE(near);
  EXPECT_EQ(near->position, Vec3(100, kRoadTop, 40));
  EXPECT_TRUE(g.onRoad(Vec3(107, 0, 40)));
  EXPECT_FALSE(g.onRoad(Vec3(109, 0, 40)));
  EXPECT_FALSE(g.onRoad(Vec3(250, 0, 0))) << "an inactive slab";
}

TEST(RoadGraph, RefusesPiecesThatDoNotJoinTwoJunctionsByName) {
  struct Case {
    const char* what;
    json extra;
    const char* says;
  } cases[] = {
      {"a dead end", slab("Road", 250, 0, 84, 16), "touches 1 junctions"},
      {"over a junction", slab("Road", 100, 300, 16, 216), "touches 3 junctions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json roads = streetGrid(3, 3, 100);
    json bad = c.extra;
    bad["name"] = "Road";
    roads["children"].push_back(bad);
    if (std::string(c.what) == "over a junction") {
      roads["children"].push_back(slab("Junction", 100, 300, 16, 16));
      roads["children"].push_back(slab("Junction", 100, 400, 16, 16));
    }
    GridCity city(json::array(), roads);
    try {
      RoadGraph::read();
      ADD_FAILURE() << "not refused";
    } catch (const RoadGraphError& e) {
      EXPECT_NE(std::string(e.what()).find("Roads/Road"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Which side of the centre line each straight leg of a route keeps to, as
// metres right of it in the direction of travel; and the corners it turns.
struct RouteShape {
  float leastRight = 1e9f, mostRight = -1e9f;
  int rightTurns = 0, leftTurns = 0;
  bool allOnRoad = true;
};

RouteShape shapeOf(const Route& r, const RoadGraph& g) {
  RouteShape s;
  float turned = 0;
  for (std::size_t i = 0; i + 1 < r.waypoints.size(); ++i) {
    const Vec2 a = driver::ground(r.waypoints[i]), b = driver::ground(r.waypoints[i + 1]);
    const Vec2 d = glm::normalize(b - a);
    s.allOnRoad = s.allOnRoad && g.onRoad(r.waypoints[i], 0.01f);
    const bool straight = std::abs(d.x) > 0.9999f || std::abs(d.y) > 0.9999f;
    if (straight) {
      if (std::abs(turned) > 1.5f) (turned > 0 ? s.leftTurns : s.rightTurns) += 1;
      turned = 0;
    }
    if (i + 2 < r.waypoints.size()) {
      const Vec2 next = glm::normalize(driver::ground(r.waypoints[i + 2]) - b);
      turned += std::atan2(d.x * next.y - d.y * next.x, glm::dot(d, next));
    }
    if (!straight) continue;
    const Vec2 mid = (a + b) * 0.5f;
    const Vec2 centre = driver::ground(g.nearest(Vec3(mid.x, 0, mid.y))->position);
    const float right = glm::dot(mid - centre, driver::rightOf(d));
    s.leastRight = std::min(s.leastRight, right);
    s.mostRight = std::max(s.mostRight, right);
  }
  return s;
}

TEST(RoadGraph, RoutesKeepToTheRightLaneAndTurnThroughJunctions) {
  GridCity city;
  const RoadGraph g = RoadGraph::read();
  struct Case {
    Vec3 from, to;
    float length;  // along the centre lines
    int right, left;
    Vec3 last;  // the lane point nearest the goal
  } cases[] = {
      {{1, 0, 20}, {108, 0, 160}, 240, 1, 1, {103, kRoadTop, 160}},   // north, east, north
      {{99, 0, 160}, {-2, 0, 20}, 240, 1, 1, {-3, kRoadTop, 20}},     // and back: the other lanes
      {{30, 0, 2}, {170, 0, -6}, 140, 0, 0, {170, kRoadTop, -3}},     // along one street
      {{150, 0, 200}, {20, 0, 200}, 130, 0, 0, {20, kRoadTop, 203}},  // westward: the north lane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z);
    const auto r = g.route(c.from, c.to);
    ASSERT_TRUE(r);
    const RouteShape s = shapeOf(*r, g);
    EXPECT_NEAR(s.leastRight, driver::kLaneOffset, 1e-3f);
    EXPECT_NEAR(s.mostRight, driver::kLaneOffset, 1e-3f);
    EXPECT_EQ(s.rightTurns, c.right);
    EXPECT_EQ(s.leftTurns, c.left);
    EXPECT_TRUE(s.allOnRoad);
    EXPECT_NEAR(r->length, c.length, 0.1f * c.length);
    EXPECT_LT(glm::distance(r->waypoints.back(), c.last), 1e-3f);
  }
}

TEST(RoadGraph, RoundsTurnsOnlyAsTightAsTheLegsAllow) {
  // A right turn 4 m after the start: on the lane the corner is 1 m on, and
  // the arc takes no more than that.
  const auto path = driver::lanePath({Vec2(0, 96), Vec2(0, 100), Vec2(100, 100)}, 9);
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path.front(), Vec2(3, 96));
  EXPECT_EQ(path.back(), Vec2(100, 97));
  for (Vec2 p : path) {
    EXPECT_GE(p.x, 3 - 1e-4f);
    EXPECT_GE(p.y, 96 - 1e-4f);
    EXPECT_LE(p.y, 97 + 1e-4f);
  }
  EXPECT_LT(glm::distance(path[path.size() - 2], Vec2(4, 97)), 1e-3f) << "the arc ends 1 m past the corner";
  // Two turns 10 m apart share the leg between them.
  const auto zigzag = driver::lanePath({Vec2(0, 0), Vec2(0, 100), Vec2(10, 100), Vec2(10, 200)}, 9);
  for (std::size_t i = 0; i + 1 < zigzag.size(); ++i)
    EXPECT_GT(glm::distance(zigzag[i], zigzag[i + 1]), 0.01f) << "a repeated point at " << i;
}

TEST(RoadGraph, TakesTheWayOfTheNavigationMesh) {
  // The avenue piece x = 100 is 2 m wide: a piece of the network, but too
  // narrow for the mesh, whose paths keep 2 m off a road's edge. The way
  // from the north street to the south one goes round by x = 200 (290 m),
  // not down it (210 m).
  json roads = streetGrid(3, 2, 100);
  for (json& o : roads["children"])
    if (o["position"] == vec(100, 0, 50)) o["components"][0]["fields"]["size"][0] = 2;
  GridCity city(json::array(), roads);
  const RoadGraph g = RoadGraph::read();
  ASSERT_EQ(g.pieces().size(), 7u);
  const auto w = g.way(Vec3(50, 0, 100), Vec2(0), Vec3(160, 0, 0), Vec2(0));
  ASSERT_TRUE(w);
  const std::vector<Vec2> expected{{50, 100}, {100, 100}, {200, 100}, {200, 0}, {160, 0}};
  ASSERT_EQ(w->size(), expected.size());
  for (std::size_t i = 0; i < w->size(); ++i)
    EXPECT_LT(glm::distance((*w)[i], expected[i]), 1e-3f) << i << ": " << (*w)[i].x << ", " << (*w)[i].y;
}

TEST(RoadGraph, NoRouteBetweenRoadsThatDoNotMeet) {
  json roads = streetGrid(2, 1, 100);
  json island = streetGrid(2, 1, 100);
  island["name"] = "Island";
  for (json& o : island["children"]) o["position"][2] = 300;
  GridCity city(json::array({island}), roads);
  const RoadGraph g = RoadGraph::read();
  EXPECT_TRUE(g.route(Vec3(20, 0, 0), Vec3(80, 0, 0)));
  EXPECT_FALSE(g.route(Vec3(20, 0, 0), Vec3(80, 0, 300)));
}

}  // namespace
}  // namespace dc::test
