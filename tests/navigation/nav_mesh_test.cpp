// The navigation mesh baked from a scene's road colliders, and its queries.
#include <cmath>
#include <limits>
#include <string>

#include "navigation/road_scene.h"
#include "platform/navmesh/navigation_world.h"

namespace dc::test {
namespace {

using Status = NavMeshPathStatus;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each test lays its road boxes in the opened scene, calls run(), and only then queries the mesh.
// Most also count log lines, which is why capture is switched on here.
class NavMeshTest : public RoadScene {
 protected:
  void SetUp() override {
    open();
    Log::setCapture(true);
  }
};

TEST_F(NavMeshTest, PathFollowsTheRoadsRoundTheU) {
  uRoads();
  run();
  const NavMeshPath p = path(Vec3(5, 0, 0), Vec3(5, 0, 100));
  EXPECT_EQ(p.status, Status::PathComplete);
  ASSERT_GE(p.corners.size(), 4u);  // the start, both turns, the end
  EXPECT_LT(glm::distance(p.corners.front(), Vec3(5, 0.05f, 0)), 0.5f);
  EXPECT_LT(glm::distance(p.corners.back(), Vec3(5, 0.05f, 100)), 0.5f);
  // Start and target both have x = 5 and are 100 m apart in z. A corner beyond x = 95 therefore
  // shows that the path went round by the east road instead of straight across the gap.
  float east = 0;
  for (const Vec3& c : p.corners) {
    EXPECT_TRUE(onRoad(c)) << c.x << ", " << c.y << ", " << c.z;
    east = std::max(east, c.x);
  }
  EXPECT_GT(east, 95) << "the route cut across where no road is";
  EXPECT_GT(engine->navigation().polygonCount(), 0);
  EXPECT_EQ(engine->navigation().roadCount(), 3);
}

TEST_F(NavMeshTest, OnlyActiveRoadTaggedSolidBoxesAreBaked) {
  uRoads();
  obj("Untagged")->addComponent<BoxCollider>();         // not a road
  road({200, 0, 210, 50}, "Hidden")->setActive(false);  // inactive
  road({300, 0, 310, 50}, "Trigger")->getComponent<BoxCollider>()->setIsTrigger(true);
  run();
  NavMeshHit hit;
  // A hit on the U comes first, so that the misses below cannot be put down to an empty mesh. The
  // count of 3 at the end then covers all the extra boxes at once.
  EXPECT_TRUE(NavMesh::samplePosition(Vec3(50, 0, 0), hit, 1, NavMesh::AllAreas));
  for (const Vec3& p : {Vec3(0, 0, 50), Vec3(205, 0, 25), Vec3(305, 0, 25)})
    EXPECT_FALSE(NavMesh::samplePosition(p, hit, 3, NavMesh::AllAreas)) << p.x;
  EXPECT_EQ(engine->navigation().roadCount(), 3);
}

TEST_F(NavMeshTest, OffMeshTargetRoutesToTheNearestReachablePointOnce) {
  uRoads();
  road({200, 40, 210, 60}, "Island");  // on the mesh but not reachable
  run();
  // The last target lies on baked mesh, but nothing links it to the U. A plain nearest-point
  // search would return the island itself; the route must end at about (103, 0, 50) instead, some
  // 102 m short.
  struct Case {
    Vec3 target;
    Vec3 nearest;  // the end the route must come to, over the ground
  } const cases[] = {
      {Vec3(50, 0, 30), Vec3(50, 0, 3)},     // inside the U, nearest the south road
      {Vec3(150, 0, 50), Vec3(103, 0, 50)},  // east of it
      {Vec3(205, 0, 50), Vec3(103, 0, 50)},  // on the island: the east road's edge is nearest reached
  };
  for (const Case& c : cases) {
    Log::clear();
    const NavMeshPath p = path(Vec3(5, 0, 0), c.target);
    SCOPED_TRACE(testing::Message() << "target " << c.target.x << ", " << c.target.z);
    EXPECT_EQ(p.status, Status::PathPartial);
    ASSERT_GE(p.corners.size(), 2u);
    const Vec3 end = p.corners.back();
    EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(c.nearest.x, c.nearest.z)), 2.5f);
    for (const Vec3& corner : p.corners) EXPECT_TRUE(onRoad(corner));
    EXPECT_EQ(Log::count("is off the mesh, routing to the nearest reachable point"), 1);
    // The log was cleared at the top of the round, so a count of 1 after two queries shows that a
    // repeated target is not reported again.
    path(Vec3(5, 0, 0), c.target);  // the same target again: no new line
    EXPECT_EQ(Log::count("is off the mesh"), 1);
  }
}

// The start is 30 m up and 20 m to the side, and the route joins the road at the same x. A start
// off the mesh still gives a complete path, whereas a target off the mesh makes it partial.
TEST_F(NavMeshTest, AStartBesideTheRoadJoinsItAtItsNearestPoint) {
  uRoads();
  run();
  const NavMeshPath p = path(Vec3(50, 30, -20), Vec3(100, 0, 50));
  EXPECT_EQ(p.status, Status::PathComplete);
  ASSERT_GE(p.corners.size(), 2u);
  EXPECT_NEAR(p.corners.front().x, 50, 0.5f);
  EXPECT_TRUE(onRoad(p.corners.front()));
}

TEST_F(NavMeshTest, EmptySceneGivesNoRouteAndOneLine) {
  run();
  NavMeshPath p;
  // Filled with stale corners and a complete status, so the failing call has to overwrite both
  // rather than just return false.
  p.corners = {Vec3(1), Vec3(2)};
  p.status = Status::PathComplete;
  EXPECT_FALSE(NavMesh::calculatePath(Vec3(0), Vec3(10, 0, 0), NavMesh::AllAreas, p));
  EXPECT_EQ(p.status, Status::PathInvalid);
  EXPECT_TRUE(p.corners.empty());
  // A different target adds no second line: the lack of a mesh is reported once, not per target.
  NavMesh::calculatePath(Vec3(0), Vec3(20, 0, 0), NavMesh::AllAreas, p);
  EXPECT_EQ(Log::count("in a scene without a navigation mesh"), 1);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::samplePosition(Vec3(0), hit, 100, NavMesh::AllAreas));
  EXPECT_EQ(engine->navigation().polygonCount(), 0);
}

TEST_F(NavMeshTest, HostileValuesNeverCrash) {
  uRoads();
  run();
  // Points that are not finite give an invalid path, while huge finite ones are still brought to
  // the mesh: a huge target gives a partial path, a huge start a complete one. The masks 0 and ~1
  // both lack bit 0, the area the roads are baked in, so neither finds a route.
  struct Case {
    const char* what;
    Vec3 from, to;
    int mask;
    Status status;
  } const cases[] = {
      {"NaN start", Vec3(kNaN, 0, 0), Vec3(5, 0, 100), NavMesh::AllAreas, Status::PathInvalid},
      {"NaN target", Vec3(5, 0, 0), Vec3(5, kNaN, 100), NavMesh::AllAreas, Status::PathInvalid},
      {"infinite target", Vec3(5, 0, 0), Vec3(kInf, 0, -kInf), NavMesh::AllAreas, Status::PathInvalid},
      {"huge target", Vec3(5, 0, 0), Vec3(1e30f, -1e30f, 1e30f), NavMesh::AllAreas, Status::PathPartial},
      {"huge start", Vec3(-3e38f, 3e38f, -3e38f), Vec3(5, 0, 100), NavMesh::AllAreas, Status::PathComplete},
      {"no area", Vec3(5, 0, 0), Vec3(5, 0, 100), 0, Status::PathInvalid},
      {"other areas only", Vec3(5, 0, 0), Vec3(5, 0, 100), ~1, Status::PathInvalid},
  };
  for (const Case& c : cases) {
    const NavMeshPath p = path(c.from, c.to, c.mask);
    EXPECT_EQ(p.status, c.status) << c.what;
    for (const Vec3& corner : p.corners) EXPECT_TRUE(onRoad(corner)) << c.what;
    // An invalid path must have no corners, and the others must have some; otherwise the loop
    // above could pass by checking nothing.
    EXPECT_EQ(p.corners.empty(), c.status == Status::PathInvalid) << c.what;
  }
  EXPECT_TRUE(Log::contains("refused: not a finite point"));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::samplePosition(Vec3(kNaN), hit, 10, NavMesh::AllAreas));
  // A NaN or negative reach is refused, but an infinite one is valid and finds the mesh even from
  // the middle of the U.
  EXPECT_FALSE(NavMesh::samplePosition(Vec3(50, 0, 0), hit, kNaN, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::samplePosition(Vec3(50, 0, 0), hit, -1, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::samplePosition(Vec3(50, 0, 50), hit, kInf, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::samplePosition(Vec3(-0.0f, 0, -0.0f), hit, 5, NavMesh::AllAreas));
  EXPECT_TRUE(onRoad(hit.position));
  // Points this far off are not found at any reach, even an infinite one, although the path query
  // above accepts a target at 1e30.
  for (const Vec3& far : {Vec3(1e38f), Vec3(-3.4e38f, 0, 50)})
    for (float reach : {kInf, 3.4e38f, 1e4f})
      EXPECT_FALSE(NavMesh::samplePosition(far, hit, reach, NavMesh::AllAreas)) << far.x << " " << reach;
}

// Boxes no bake can take whole beside the U: each is left out, or clipped to
// the navigation area, with one line naming it, and the U still routes.
TEST_F(NavMeshTest, HostileRoadBoxesAreLeftOutOrClippedWithOneLineEach) {
  // Position and scale go on the object, size and centre on its collider, so a bad value can come
  // in by either way. In "corner overflows", each 3e38 fits in a float but their sum does not. The
  // "10 km square" spans 900 to 10900 on both axes, clear of the U, and only its inner part is
  // baked.
  struct Case {
    const char* what;
    Vec3 position, scale, size, center;
    const char* line;  // what the line says of the road
    bool baked;
  } const cases[] = {
      {"vast size", Vec3(0), Vec3(1), Vec3(1e38f, 1, 1e38f), Vec3(0), "reaches more than 100 km from the origin",
       false},
      {"far centre", Vec3(0), Vec3(1), Vec3(1), Vec3(3e9f, 0, 3e9f), "lies wholly outside the navigation area", false},
      {"vast negative size", Vec3(0), Vec3(1), Vec3(1e20f, -3.4e38f, 1e20f), Vec3(0), "has a negative size", false},
      {"negative width", Vec3(50, 0, 50), Vec3(1), Vec3(-10, 1, 10), Vec3(0), "has a negative size", false},
      {"corner overflows", Vec3(3e38f, 0, 0), Vec3(1), Vec3(1), Vec3(3e38f, 0, 0), "is not finite", false},
      {"infinite scale", Vec3(50, 0, 50), Vec3(kInf, 1, 1), Vec3(1), Vec3(0), "is not finite", false},
      {"deep below", Vec3(50, -300, 50), Vec3(1), Vec3(20, 1, 20), Vec3(0), "lies wholly outside", false},
      {"10 km square", Vec3(5900, 0, 5900), Vec3(1), Vec3(1e4f, 0.1f, 1e4f), Vec3(0), "clipped to the navigation area",
       true},
      {"10 km tall", Vec3(300, 0, 300), Vec3(1), Vec3(10, 1e4f, 10), Vec3(0), "clipped to the navigation area", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene in each round keeps the earlier hostile boxes out. The counts of exactly 1 below
    // need the log to start empty with it.
    open();
    uRoads();
    GameObject* hostile = obj("Hostile");
    hostile->setTag("road");
    hostile->setPosition(c.position);
    hostile->setLocalScale(c.scale);
    auto* box = hostile->addComponent<BoxCollider>();
    box->setSize(c.size);
    box->setCenter(c.center);
    run();
    const NavMeshPath p = path(Vec3(5, 0, 0), Vec3(5, 0, 100));
    EXPECT_EQ(p.status, Status::PathComplete);
    for (const Vec3& corner : p.corners) EXPECT_TRUE(onRoad(corner));
    // Taken together, the three counts tie down a single line: it is the only one about a road, it
    // names Hostile and says whether the box was left out, and it gives the expected reason.
    EXPECT_EQ(Log::count("NavMesh: road"), 1);
    EXPECT_EQ(Log::count(std::string("NavMesh: road Hostile ") + (c.baked ? "" : "left out: ")), 1);
    EXPECT_EQ(Log::count(c.line), 1);
    EXPECT_EQ(engine->navigation().roadCount(), c.baked ? 4 : 3);
  }
}

// Of a road far wider than the area, the part inside is baked, up to the
// area's edge.
TEST_F(NavMeshTest, ARoadPartlyOutsideIsBakedUpToTheAreaEdge) {
  constexpr float edge = NavigationWorld::kAreaHalfWidth;
  // Only the first 100 m of this road, on each axis, lie inside the area; the other 9000 m are
  // outside.
  road({edge - 100, edge - 100, edge + 9000, edge + 9000});
  run();
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::samplePosition(Vec3(edge - 50, 0, edge - 50), hit, 1, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0.05f, 0.3f);
  // The point is 30 m outside and the mesh ends 2 m inside the edge, so the nearest mesh is about
  // 32 m away, within the reach of 40.
  ASSERT_TRUE(NavMesh::samplePosition(Vec3(edge + 30, 0, edge - 50), hit, 40, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, edge - 2, 1.0f) << "the edge, less the erosion";
  const NavMeshPath p = path(Vec3(edge - 90, 0, edge - 90), Vec3(edge - 5, 0, edge - 5));
  EXPECT_EQ(p.status, Status::PathComplete);
  EXPECT_EQ(engine->navigation().roadCount(), 1);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
  uRoads();
  run();
  NavMeshHit hit;
  // The point is 1 m above the road, so the hit is about 0.95 m away, and the distance reported
  // must match the position returned.
  ASSERT_TRUE(NavMesh::samplePosition(Vec3(50, 1, 0), hit, 2, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 50, 0.5f);
  EXPECT_NEAR(hit.position.y, 0.05f, 0.3f);
  EXPECT_NEAR(hit.distance, glm::distance(hit.position, Vec3(50, 1, 0)), 1e-4f);
  ASSERT_TRUE(NavMesh::samplePosition(Vec3(50, 0, 20), hit, 30, NavMesh::AllAreas));
  EXPECT_TRUE(onRoad(hit.position));
  // From the middle of the U the nearest mesh is about 47 m away, beyond the reach of 30. The same
  // `hit` held a success just before, so this also checks that a miss resets its flag.
  EXPECT_FALSE(NavMesh::samplePosition(Vec3(50, 0, 50), hit, 30, NavMesh::AllAreas));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, EachSceneGetsItsOwnMesh) {
  road({0, -5, 100, 5});
  run();
  EXPECT_EQ(path(Vec3(5, 0, 0), Vec3(95, 0, 0)).status, Status::PathComplete);
  // Replacing the pending scene and running again must swap the mesh too. The first road's route
  // was complete before; had the old mesh stayed, the last query would still be complete instead
  // of partial.
  pending = std::make_unique<Scene>("Other", 0);
  road({0, 195, 10, 300});
  run();
  EXPECT_EQ(path(Vec3(5, 0, 200), Vec3(5, 0, 290)).status, Status::PathComplete);
  EXPECT_EQ(path(Vec3(5, 0, 0), Vec3(95, 0, 0)).status, Status::PathPartial);
}

}  // namespace
}  // namespace dc::test
