// The route line and the guide arrow in the real career city, following the
// level as it is played: from the vehicle being driven, over the roads, to
// the level's current objective, and on to the next one as each job is done.
#include <gtest/gtest.h>

#include <string>

#include "career/play_truck1.h"
#include "navigation/arrow.h"
#include "navigation/city_roads.h"
#include "platform/media/render.h"

namespace dc::test {
namespace {

constexpr const char* kRoadLine = "Navigation/RoadLine";
constexpr const char* kMapLine = "Navigation/Minimap/RouteLine";
constexpr const char* kArrow = "Navigation/GuideArrow";
constexpr float kNear = 4;  // a route's ends from the vehicle and the objective (m): the mesh keeps off the kerb

float apart(const Vec3& a, const Vec3& b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

class RouteGuide : public PlayTruck1<> {
 protected:
  const LineRenderer& line(const char* path) const { return *get(path).getComponent<LineRenderer>(); }
  bool linesShown() const { return line(kRoadLine).isActiveAndEnabled() && line(kMapLine).isActiveAndEnabled(); }

  // A change of objective reaches the lines within a frame or two.
  void settle() {
    for (int i = 0; i < 3; ++i) loop->frame();
  }

  // The arrow over `vehicle` is turned toward `target`.
  void expectArrowAt(const GameObject& vehicle, const GameObject& target) const {
    const GameObject& arrow = get(kArrow);
    ASSERT_TRUE(arrow.activeInHierarchy());
    const GameObject* aimed = arrow.getComponent<Arrow>()->target.get();
    EXPECT_EQ(aimed, &target) << (aimed ? aimed->path() : "nothing");
    EXPECT_LT(apart(arrow.position(), vehicle.position()), 0.5f) << "the arrow rides over the vehicle";
    const Vec2 toTarget = glm::normalize(driver::ground(target.position() - arrow.position()));
    EXPECT_GT(glm::dot(glm::normalize(driver::ground(arrow.forward())), toTarget), 0.99f);
  }

  // Both lines are a path over the roads from the truck to `target`, and
  // the arrow points at it.
  void expectRouteTo(const std::string& target) {
    const GameObject& to = get(target);
    const GameObject& truck = get(kTruck);
    SCOPED_TRACE("the route to " + target);
    ASSERT_TRUE(linesShown());
    const LineRenderer& road = line(kRoadLine);
    const LineRenderer& map = line(kMapLine);
    ASSERT_GE(road.positionCount(), 2u);
    ASSERT_EQ(map.positionCount(), road.positionCount());
    const CityRoads surfaces(*engine);
    for (std::size_t i = 0; i < road.positionCount(); ++i) {
      const Vec3& p = road.positions[i];
      EXPECT_TRUE(surfaces.onRoad(p)) << "corner " << i << " at " << p.x << ", " << p.z << " is off the roads";
      EXPECT_EQ(map.positions[i], Vec3(p.x, -120, p.z)) << i;
    }
    EXPECT_LT(apart(road.positions.front(), truck.position()), kNear);
    EXPECT_LT(apart(road.positions.back(), to.position()), kNear);
    expectArrowAt(truck, to);
  }
};

// Level 5: two bins, then the yard. The route leads to each in turn, into the yard too.
TEST_F(RouteGuide, FollowsTheLevelFromBinToBinAndIntoTheYard) {
  ASSERT_NO_FATAL_FAILURE(openLevel(5, 4));
  settle();
  ASSERT_NO_FATAL_FAILURE(expectRouteTo(kDrum));
  const Vec3 firstBin = get(kDrum).position();
  ASSERT_NO_FATAL_FAILURE(driveToBin(0));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  settle();
  ASSERT_GT(apart(get(kDrum).position(), firstBin), 10) << "the bin has moved to its second spot";
  ASSERT_NO_FATAL_FAILURE(expectRouteTo(kDrum));
  ASSERT_NO_FATAL_FAILURE(driveToBin(1));
  ASSERT_NO_FATAL_FAILURE(emptyBin());
  settle();
  ASSERT_NO_FATAL_FAILURE(expectRouteTo("Jobs/Truck1DumpSign"));
}

// What each vehicle is first led to, and the helicopter, which flies
// straight, with the arrow only.
TEST_F(RouteGuide, EachVehicleIsLedToItsFirstObjective) {
  struct Case {
    int level;
    const char* vehicle;
    const char* objective;
    bool lines;
  };
  // Level 4 sweeps before its buckets come out.
  for (const Case& c :
       {Case{4, kBucketTruck, "Levels/Level4/Patches/0", true}, Case{7, kHeli, "Levels/Level7/Containers/0", false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    loop.reset();
    engine.reset();  // one engine at a time
    ASSERT_NO_FATAL_FAILURE(openLevel(c.level, c.level - 1));
    settle();
    EXPECT_EQ(linesShown(), c.lines);
    if (c.lines) {
      EXPECT_LT(apart(line(kRoadLine).positions.back(), get(c.objective).position()), kNear);
    }
    expectArrowAt(get(c.vehicle), get(c.objective));
  }
}

}  // namespace
}  // namespace dc::test
