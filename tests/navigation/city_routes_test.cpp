// Routes in the real career city: from each ground level's start to each of
// its job sites, every corner of the route lies on a road.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/level_stops.h"
#include "navigation/city_roads.h"
#include "platform/core/log.h"
#include "platform/navmesh/nav_mesh.h"
#include "platform/navmesh/navigation_world.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr int kHelicopter = 2;
// How near a route to a stop ends, over the ground: at the site or on the
// road beside it.
constexpr float kReach = 16;

// Both tests share one loaded city, held in statics for the whole suite. The road boxes are read
// once after loading, so a test that moved a road would leave `roads` out of date for the next.
class CityRoutes : public ::testing::Test {
 protected:
  static inline std::unique_ptr<Engine> engine;
  static inline std::unique_ptr<CityRoads> roads;

  static void SetUpTestSuite() {
    // The game constants are global: they are reset before loading so that earlier tests cannot
    // affect the scene, and again at the end for later ones.
    GameConstants::resetToInitialValues();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    ASSERT_FALSE(engine->loadSceneNow(ids::build::CareerMode));
    roads = std::make_unique<CityRoads>(*engine);
  }
  static void TearDownTestSuite() {
    roads.reset();
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }
};

TEST_F(CityRoutes, TheCityLiesInsideTheNavigationArea) {
  // Cleared and then baked again, so the lines counted come from this bake and not from the
  // loading of the scene.
  Log::clear();
  engine->navigation().bake(*engine);
  EXPECT_EQ(Log::count("NavMesh: road"), 0) << "a road was clipped or left out";
  EXPECT_GT(engine->navigation().roadCount(), 100);
}

TEST_F(CityRoutes, EveryGroundJobSiteIsReachedOverTheRoads) {
  GameObject* levels = GameObject::find("Levels");
  ASSERT_NE(levels, nullptr);
  int routes = 0;
  for (int n = 1; n <= 10; ++n) {
    const GameObject* level = levels->findChild("Level" + std::to_string(n));
    ASSERT_NE(level, nullptr) << n;
    const std::vector<LevelStop> stops = levelStops(*level);
    Vec3 start(0);
    for (const LevelStop& stop : stops) {
      // Skipped before the kind is looked at, so a helicopter's start never replaces the ground
      // start. The loop counts on the start being listed before the sites it serves.
      if (stop.vehicle == kHelicopter) continue;
      if (stop.kind == LevelStop::Kind::Start) {
        start = stop.position;
        continue;
      }
      SCOPED_TRACE(fmt::format("level {}: {} at ({:.1f}, {:.1f}) {}", n, levelStopKindName(stop.kind), stop.position.x,
                               stop.position.z, stop.object));
      NavMeshPath path;
      ASSERT_TRUE(NavMesh::calculatePath(start, stop.position, NavMesh::AllAreas, path));
      ASSERT_GE(path.corners.size(), 2u);
      for (const Vec3& c : path.corners)
        EXPECT_TRUE(roads->onRoad(c)) << fmt::format("({:.2f}, {:.2f}, {:.2f})", c.x, c.y, c.z);
      const Vec3 end = path.corners.back();
      // A site may stand beside its road, so the route is judged by how near it ends, with height
      // left out.
      EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(stop.position.x, stop.position.z)), kReach);
      ++routes;
    }
  }
  // Without this the test would pass with every stop skipped.
  EXPECT_GT(routes, 0);
  EXPECT_GT(engine->navigation().polygonCount(), 0);
}

}  // namespace
}  // namespace dc::test
