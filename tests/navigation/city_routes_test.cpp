// Routes in the real career city: from each ground level's start to each of
// its job sites, every corner of the route lies on a road.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/level_stops.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr int kHelicopter = 2;

// A road's box: its world-to-box transform and half extents.
struct RoadBox {
  glm::mat4 toBox;
  Vec3 half;
};

class CityRoutes : public ::testing::Test {
 protected:
  static inline std::unique_ptr<Engine> engine;
  static inline std::vector<RoadBox> roads;

  static void SetUpTestSuite() {
    GameConstants::resetToInitialValues();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    ASSERT_FALSE(engine->loadSceneNow(ids::build::CareerMode));
    engine->forEachObject([](GameObject& go) {
      if (!go.compareTag("road") || !go.activeInHierarchy()) return;
      for (const BoxCollider* b : go.getComponents<BoxCollider>())
        roads.push_back({glm::inverse(go.localToWorld()), b->size() * 0.5f});
    });
  }
  static void TearDownTestSuite() {
    roads.clear();
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }

  // How near a route to the stop ends, over the ground: at the site or the
  // road beside it. The kerb crossing at the yard's gate is no road, so the
  // yard's own roads are an island: its route ends on the street nearest
  // the yard's centre, beside the yard.
  static float reach(const LevelStop& stop) { return stop.kind == LevelStop::Kind::Yard ? 50 : 16; }

  // On a road's top face, up to a few centimetres off its edge (the boxes
  // are scaled: the slack is in world metres on the footprint).
  static bool onRoad(const Vec3& p) {
    for (const RoadBox& r : roads) {
      const Vec3 local(r.toBox * Vec4(p, 1));
      const Vec3 scale(1 / glm::length(Vec3(r.toBox[0])), 1 / glm::length(Vec3(r.toBox[1])),
                       1 / glm::length(Vec3(r.toBox[2])));
      const Vec3 out = (glm::abs(local) - r.half) * scale;  // metres outside each face
      if (out.x < 0.05f && out.z < 0.05f && std::abs(local.y * scale.y - r.half.y * scale.y) < 0.5f) return true;
    }
    return false;
  }
};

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
        EXPECT_TRUE(onRoad(c)) << fmt::format("({:.2f}, {:.2f}, {:.2f})", c.x, c.y, c.z);
      const Vec3 end = path.corners.back();
      EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(stop.position.x, stop.position.z)), reach(stop));
      ++routes;
    }
  }
  EXPECT_GT(routes, 0);
  EXPECT_GT(engine->navigation().polygonCount(), 0);
}

}  // namespace
}  // namespace dc::test
