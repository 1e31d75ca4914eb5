// Routes that arrive, and leave, in a given direction of travel: the goal's
// lane is the one whose traffic runs that way, and a way that would have to
// turn back at a junction goes round the block instead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autoplay/road_graph.h"
#include "driver/grid_city.h"

namespace dc::test {
namespace {

using driver::RoadGraph;
using driver::Route;

const Vec2 kEast(1, 0), kWest(-1, 0), kNorth(0, 1), kSouth(0, -1);

// The direction of travel along a route's last metres.
Vec2 arrivalHeading(const Route& r) {
  const std::size_t n = r.waypoints.size();
  return glm::normalize(driver::ground(r.waypoints[n - 1]) - driver::ground(r.waypoints[n - 2]));
}
Vec2 departureHeading(const Route& r) {
  return glm::normalize(driver::ground(r.waypoints[1]) - driver::ground(r.waypoints[0]));
}

// Whether any two successive legs of a route run against each other (a turn
// back on the spot).
bool turnsBack(const Route& r) {
  for (std::size_t i = 0; i + 2 < r.waypoints.size(); ++i) {
    const Vec2 a = driver::ground(r.waypoints[i + 1]) - driver::ground(r.waypoints[i]);
    const Vec2 b = driver::ground(r.waypoints[i + 2]) - driver::ground(r.waypoints[i + 1]);
    if (glm::dot(glm::normalize(a), glm::normalize(b)) < -0.5f) return true;
  }
  return false;
}

TEST(RoadArrive, EndsOnTheLaneOfTheWantedDirection) {
  GridCity city;
  const RoadGraph g = RoadGraph::read();
  // A bin in the south parking lane of the street z = 100, mid-piece.
  const Vec3 bin(150, 0, 93.5f);
  struct Case {
    const char* what;
    Vec3 from;
    Vec2 arrive;
    Vec3 last;      // the lane point beside the goal
    float centres;  // the shortest way that arrives so, along the centre lines
  } cases[] = {
      // From the west the plain route is eastbound already; from the east it
      // would end westbound on the far lane and has to come round.
      {"eastbound from the west", {20, 0, 100}, kEast, {150, kRoadTop, 97}, 80 + 50},
      {"eastbound from the east", {190, 0, 100}, kEast, {150, kRoadTop, 97}, 10 + 300 + 50},
      {"westbound from the west", {20, 0, 100}, kWest, {150, kRoadTop, 103}, 80 + 300 + 50},
      {"westbound from the north", {108, 0, 180}, kWest, {150, kRoadTop, 103}, 20 + 200 + 50},
      {"eastbound from the south", {100, 0, 10}, kEast, {150, kRoadTop, 97}, 90 + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = g.route(c.from, bin, c.arrive);
    ASSERT_TRUE(r);
    EXPECT_LT(glm::distance(r->waypoints.back(), c.last), 1e-3f)
        << r->waypoints.back().x << ", " << r->waypoints.back().z;
    EXPECT_GT(glm::dot(arrivalHeading(*r), c.arrive), 0.99f);
    EXPECT_NEAR(r->length, c.centres, 0.12f * c.centres);  // the lanes cut the corners
    EXPECT_FALSE(turnsBack(*r));
  }
  // A heading across the street leaves the lane to the shortest way.
  const auto across = g.route(Vec3(190, 0, 100), bin, kNorth);
  ASSERT_TRUE(across);
  EXPECT_LT(glm::distance(across->waypoints.back(), Vec3(150, kRoadTop, 103)), 1e-3f);
}

TEST(RoadArrive, LeavesTheWayTheTruckFacesWithoutTurningBack) {
  GridCity city(json::array(), streetGrid(4, 4, 100));  // x and z from 0 to 300
  const RoadGraph g = RoadGraph::read();
  struct Case {
    const char* what;
    Vec3 from;
    Vec2 depart;
    Vec3 to;
    Vec2 arrive;
    float centres;  // along the centre lines
  } cases[] = {
      // Behind on the same piece, the other way: on to the next junction,
      // round a block back to it and along.
      {"goal behind on the same piece", {160, 0, 97}, kEast, {120, 0, 97}, kWest, 40 + 400 + 80},
      {"goal ahead on the same piece", {120, 0, 97}, kEast, {170, 0, 97}, kEast, 50},
      {"goal ahead, the other way", {120, 0, 97}, kEast, {170, 0, 97}, kWest, 80 + 400 + 30},
      // Facing north on the avenue x = 100, bound for the street south of it
      // (200 m setting off south).
      {"goal behind on another street", {103, 0, 150}, kNorth, {150, 0, 0}, kEast, 50 + 400 + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = g.route(c.from, c.depart, c.to, c.arrive);
    ASSERT_TRUE(r);
    EXPECT_GT(glm::dot(departureHeading(*r), c.depart), 0.99f);
    EXPECT_GT(glm::dot(arrivalHeading(*r), c.arrive), 0.99f);
    EXPECT_NEAR(r->length, c.centres, 0.12f * c.centres);  // the lanes cut the corners
    EXPECT_FALSE(turnsBack(*r));
  }
}

TEST(RoadArrive, NoRouteWhenOnlyATurnBackWouldDo) {
  // One street of two pieces: no block to go round.
  GridCity city(json::array(), streetGrid(3, 1, 100));
  const RoadGraph g = RoadGraph::read();
  EXPECT_TRUE(g.route(Vec3(20, 0, 0), kEast, Vec3(180, 0, 0), kEast));
  EXPECT_FALSE(g.route(Vec3(20, 0, 0), kEast, Vec3(180, 0, 0), kWest));
  EXPECT_FALSE(g.route(Vec3(120, 0, 0), kEast, Vec3(80, 0, 0), Vec2(0)));
  const auto either = g.route(Vec3(120, 0, 0), Vec3(80, 0, 0), kWest);
  ASSERT_TRUE(either) << "without a departure heading it sets off the right way";
  EXPECT_GT(glm::dot(departureHeading(*either), kWest), 0.99f);
}

// Places beside a lane, measured along it, and the centre line of a route
// for callers that carry it on past the goal.
TEST(RoadArrive, LanePlacesAndTheWaysCentreLine) {
  GridCity city;
  const RoadGraph g = RoadGraph::read();
  struct Lane {
    const char* what;
    Vec3 at;
    Vec2 heading;  // of the lane it lies beside
  } lanes[] = {
      {"south of an east-west street", {150, 0, 96}, kEast},
      {"north of it", {150, 0, 104}, kWest},
      {"east of a north-south street", {103, 0, 50}, kNorth},
      {"west of it", {97, 0, 50}, kSouth},
  };
  for (const Lane& c : lanes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(g.laneHeading(c.at), c.heading);
  }

  struct Along {
    const char* what;
    Vec3 at;
    Vec2 heading;
    float along, lateral;
    Vec2 expected;
  } alongs[] = {
      {"on and to the right", {150, 0, 96}, kEast, 6, 3, {156, 97}},
      {"the other way", {150, 0, 96}, kWest, 6, 3, {144, 103}},
      {"back and to the left", {103, 0, 50}, kNorth, -20, -3, {97, 30}},
      {"past the street's end, on its line", {195, 0, 96}, kEast, 20, 0, {215, 100}},
  };
  for (const Along& c : alongs) {
    SCOPED_TRACE(c.what);
    const Vec2 p = g.alongLane(c.at, c.heading, c.along, c.lateral);
    EXPECT_LT(glm::distance(p, c.expected), 1e-3f) << p.x << ", " << p.y;
  }

  struct Way {
    const char* what;
    Vec3 from;
    Vec2 depart;
    Vec3 to;
    Vec2 arrive;
    std::vector<Vec2> centres;
  } ways[] = {
      {"along one piece", {20, 0, 97}, kEast, {80, 0, 97}, kEast, {{20, 100}, {80, 100}}},
      {"round a corner", {20, 0, 97}, kEast, {203, 0, 150}, kNorth, {{20, 100}, {100, 100}, {200, 100}, {200, 150}}},
      {"round the block for a goal behind",
       {160, 0, -3},
       kEast,
       {120, 0, -3},
       kEast,
       {{160, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 0}, {120, 0}}},
  };
  for (const Way& c : ways) {
    SCOPED_TRACE(c.what);
    const auto w = g.way(c.from, c.depart, c.to, c.arrive);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->size(), c.centres.size());
    for (std::size_t i = 0; i < w->size(); ++i)
      EXPECT_LT(glm::distance((*w)[i], c.centres[i]), 1e-3f) << i << ": " << (*w)[i].x << ", " << (*w)[i].y;
  }
}

}  // namespace
}  // namespace dc::test
