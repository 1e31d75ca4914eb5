// The real garbage trucks driven through their own input component on the
// grid town: a route with a right and a left turn to a stop at the goal,
// never off the road slabs; backing straight up; stuck at a wall; the same
// run twice giving the same result; and what the driver refuses.
#include "autoplay/truck_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "autoplay/road_graph.h"
#include "driver/grid_city.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/vehicles/vehicle_controller.h"
#include "support/truck_figures.h"

namespace dc::test {
namespace {

using driver::DriveState;
using driver::RoadGraph;
using driver::TruckDriver;

constexpr float kLane = driver::kLaneOffset;

json truckAt(const std::string& prefabName, float x, float z, float yaw) {
  json t = prefab(prefabName, vec(x, kRoadTop + kTruckRide, z), yaw);
  t["name"] = "Truck";
  return t;
}

// Whether every wheel of the truck stands on a road slab (or is in the air).
bool wheelsOnRoad(const GameObject& truck) {
  bool on = true;
  for (const auto& w : truck.getComponent<VehicleController>()->wheels) {
    WheelHit hit;
    if (!w.collider->getGroundHit(hit)) continue;
    const GameObject& ground = hit.collider->gameObject();
    on = on && ground.compareTag("road");
  }
  return on;
}

// The distance from a point to a polyline on the ground.
float offPath(Vec2 p, const std::vector<Vec3>& path) {
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Vec2 a = driver::ground(path[i]), b = driver::ground(path[i + 1]);
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + (b - a) * t));
  }
  return best;
}

struct Drive {
  double took = -1;  // s to arrive
  bool alwaysOnRoad = true;
  float mostOffRoute = 0;  // m, the truck's origin from the route
  float topSpeed = 0;
  float driven = 0;
  float routeLength = 0;
  Vec3 end{0};
  float endSpeed = 1;
  float goalMiss = 1e9f;  // m from the route's last point
  float creep = 1;        // m moved in the 3 s after arriving
};

// North on the street x = 0 from z = 20, east along z = 100, north on x = 100 to z = 160.
Drive driveTheTurns(const std::string& truckName) {
  GridCity city(json::array({truckAt(truckName, kLane, 20, 0)}));
  GameObject* truck = city.find("Truck");
  TruckDriver driver(*truck);
  city.loop().add(driver);
  city.loop().run(0.5);  // settle on the springs
  const RoadGraph roads = RoadGraph::read();
  const auto route = roads.route(truck->position(), Vec3(108, 0, 160));
  if (!route) return {};
  Drive d;
  d.routeLength = route->length;

  driver.follow(*route);
  d.took = city.loop().runUntil(
      [&] {
        d.alwaysOnRoad = d.alwaysOnRoad && wheelsOnRoad(*truck);
        d.mostOffRoute = std::max(d.mostOffRoute, offPath(driver::ground(truck->position()), route->waypoints));
        d.topSpeed = std::max(d.topSpeed, driver.speed());
        return driver.done();
      },
      120);
  city.loop().run(2);
  d.end = truck->position();
  d.endSpeed = std::abs(driver.speed());
  d.goalMiss = glm::distance(driver::ground(d.end), driver::ground(route->waypoints.back()));
  city.loop().run(3);
  d.creep = glm::distance(truck->position(), d.end);
  d.driven = driver.distanceDriven();
  EXPECT_TRUE(driver.arrived()) << (driver.stuck() ? "stuck" : "neither arrived nor stuck");
  return d;
}

TEST(TruckDriver, DrivesEachTruckThroughTheTurnsToAStopAtTheGoal) {
  for (const char* name : {"DrumTruck", "BucketTruck"}) {
    SCOPED_TRACE(name);
    const Drive d = driveTheTurns(name);
    ASSERT_GT(d.took, 0) << "did not arrive";
    EXPECT_TRUE(d.alwaysOnRoad) << "a wheel left the road slabs";
    EXPECT_LT(d.goalMiss, 2);
    EXPECT_LT(d.endSpeed, 0.05f);
    EXPECT_LT(d.creep, 0.01f) << "does not hold still at the goal";
    EXPECT_LT(d.mostOffRoute, 1.5f);
    EXPECT_NEAR(d.driven, d.routeLength, 0.05f * d.routeLength);
  }
}

}  // namespace
}  // namespace dc::test

namespace dc::test {
namespace {

// Backing up 20 m along the lane, as to a bucket behind, from a truck parked
// a few degrees askew: back onto the lane's line and to the point.
TEST(TruckDriver, BacksStraightUpToAPointBehind) {
  GridCity city(json::array({truckAt("BucketTruck", kLane, 60, 4)}));
  GameObject* truck = city.find("Truck");
  TruckDriver driver(*truck);
  city.loop().add(driver);
  city.loop().run(0.5);
  const Vec3 from = truck->position();
  const Vec3 point(kLane, from.y, from.z - 20);
  driver.reverseTo(point);
  float mostSideways = 0, fastest = 0;
  const double took = city.loop().runUntil(
      [&] {
        mostSideways = std::max(mostSideways, std::abs(truck->position().x - kLane));
        fastest = std::min(fastest, driver.speed());
        return driver.done();
      },
      40);
  ASSERT_GT(took, 0);
  EXPECT_TRUE(driver.arrived());
  city.loop().run(2);
  EXPECT_LT(glm::distance(driver::ground(truck->position()), driver::ground(point)), 1);
  EXPECT_LT(mostSideways, 0.3f);
  EXPECT_LT(fastest, -1) << "did not back up";
  EXPECT_GT(truck->forward().z, std::cos(glm::radians(3.0f))) << "turned while backing";
  EXPECT_NEAR(driver.distanceDriven(), 20, 1);
}

// A wall across the lane: the truck drives into it and the driver says it is
// stuck within the watch time, having driven only to the wall.
TEST(TruckDriver, ReportsBeingStuckAtAWall) {
  GridCity city(
      json::array({truckAt("DrumTruck", kLane, 20, 0), box("Wall", "buildings", vec(0, 2, 50), vec(16, 4, 1))}));
  GameObject* truck = city.find("Truck");
  TruckDriver driver(*truck);
  city.loop().add(driver);
  city.loop().run(0.5);
  driver.follow(*RoadGraph::read().route(truck->position(), Vec3(0, 0, 90)));
  const double took = city.loop().runUntil([&] { return driver.done(); }, 60);
  ASSERT_GT(took, 0);
  EXPECT_TRUE(driver.stuck());
  EXPECT_LT(took, 20);
  EXPECT_LT(truck->position().z, 50);
  EXPECT_LT(driver.distanceDriven(), 30);
  EXPECT_GT(driver.remaining(), 35);
}

TEST(TruckDriver, SameRunSameResult) {
  const Drive a = driveTheTurns("DrumTruck"), b = driveTheTurns("DrumTruck");
  EXPECT_EQ(a.took, b.took);
  EXPECT_EQ(a.end, b.end);
  EXPECT_EQ(a.driven, b.driven);
}

// Backing into a bay along its line from a truck stopped a metre and a half
// off it and askew, as a turn into a yard leaves it: it squares up on the
// line on the way in, never placed by hand.
TEST(TruckDriver, BacksAlongALineFromOffIt) {
  GridCity city(json::array({truckAt("BucketTruck", kLane + 1.5f, 60, -6)}));
  GameObject* truck = city.find("Truck");
  TruckDriver driver(*truck);
  city.loop().add(driver);
  city.loop().run(0.5);
  const Vec3 from = truck->position();
  driver.reverseAlong(Vec3(kLane, from.y, from.z), Vec3(kLane, from.y, from.z - 25));
  ASSERT_GT(city.loop().runUntil([&] { return driver.done(); }, 40), 0);
  EXPECT_TRUE(driver.arrived());
  city.loop().run(2);
  EXPECT_LT(std::abs(truck->position().x - kLane), 0.3f) << "not on the line";
  EXPECT_GT(truck->forward().z, std::cos(glm::radians(3.0f))) << "not square to the line";
}

// It steers as the arrow buttons do: other controls are refused.
TEST(TruckDriver, RefusesOtherSteering) {
  GridCity city(json::array({truckAt("DrumTruck", kLane, 20, 0)}));
  GameObject* truck = city.find("Truck");
  TruckDriver driver(*truck);
  city.loop().add(driver);
  city.loop().run(0.5);
  const auto route = RoadGraph::read().route(truck->position(), Vec3(0, 0, 90));
  GameConstants::controls = ids::controls::Steering;
  EXPECT_THROW(driver.follow(*route), std::logic_error);
  GameConstants::controls = ids::controls::Arrow;
}

}  // namespace
}  // namespace dc::test
