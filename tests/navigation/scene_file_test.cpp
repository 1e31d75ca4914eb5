// The navigation classes wired by a scene file: every field by its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "navigation/arrow.h"
#include "navigation/arrow_direction.h"
#include "navigation/change_map_target.h"
#include "navigation/draw_arrow.h"
#include "navigation/drawn_arrow.h"
#include "navigation/map_path_creator.h"
#include "navigation/texture_uv_offset.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

using nlohmann::json;

// An L of two roads, South over x 0 to 100 and East over z -5 to 105, so the way from the truck at
// (5, 1, 0) to the target at (100, 0, 90) has to turn a corner. Fields refer to other objects by
// name, and Chain names M0 and M1 before they are listed, so references can't depend on the order
// of the objects.
json route() {
  return json::parse(R"({"objects": [
    {"prefab": "Road", "name": "South", "position": [50, 0, 0], "scale": [100, 0.1, 10]},
    {"prefab": "Road", "name": "East", "position": [100, 0, 50], "scale": [10, 0.1, 110]},
    {"name": "Truck", "position": [5, 1, 0]},
    {"name": "Heli", "position": [0, 30, 0]},
    {"name": "Target", "position": [100, 0, 90]},
    {"name": "MapLine", "components": [{"type": "LineRenderer"}, {"type": "Renderer"},
      {"type": "TextureUVOffset", "fields": {"scrollOfset": [0.5, 0], "speed": 2}}]},
    {"name": "RoadLine", "components": [{"type": "LineRenderer"}]},
    {"name": "Route", "components": [{"type": "mapPathCreator", "fields": {
      "minimapLineRenderer": "MapLine", "onRoadLineRenderer": "RoadLine", "onRoadYPosition": 0.2,
      "width": 8, "onRoadLineWidth": 3, "StartTransform": "Truck", "EndTransform": "Target", "AreaNumber": -1}}]},
    {"name": "Compass", "components": [{"type": "MinimapCompass"}]},
    {"name": "MapTarget", "components": [{"type": "ChangeMapTarget", "fields": {
      "MMCompass": "Compass", "truck1": "Truck", "truck2": "Truck", "heli": "Heli"}}]},
    {"name": "Guide", "components": [{"type": "Arrow", "fields": {"target": "Target"}}]},
    {"name": "Pointer", "components": [{"type": "ArrowDirection", "fields": {"objectToLookAt": "Heli"}}]},
    {"name": "Chain", "components": [{"type": "DrawArrow", "fields": {"Points": ["M0", "M1"]}}]},
    {"name": "M0", "components": [{"type": "DrawnArrow", "fields": {"m_DrawArrow": "Chain"}}]},
    {"name": "M1", "position": [0, 0, 10]}
  ]})");
}

// Loads the scene through a real file and the engine's own loader, runs one step, then checks each
// reference and number where it ends up.
TEST(NavigationSceneFile, EveryClassIsWiredByItsFieldNames) {
  GameConstants::resetToInitialValues();
  // The scene gives the compass no target, so the Heli found there below must have come through
  // ChangeMapTarget, which picks by this value.
  GameConstants::vehicle = 2;
  EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(c);
  // The process id keeps test processes running at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("navigation_scene_" + std::to_string(getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // loader opens it.
  std::ofstream(file) << route().dump();
  engine->runScene(engine->loader().loadSceneFile(file, "Route", 0));
  std::filesystem::remove(file);
  // One step of 0.5 s at speed 2 scrolls the texture by 0.5 * 2 * 0.5 = 0.5, the offset expected
  // at the end.
  engine->step(0.5);

  const auto* creator = GameObject::find("Route")->getComponent<mapPathCreator>();
  const auto* map = GameObject::find("MapLine")->getComponent<LineRenderer>();
  const auto* road = GameObject::find("RoadLine")->getComponent<LineRenderer>();
  // Start, corner and end make at least three points; the assertion also guards the reads of
  // positions[1] below.
  ASSERT_GE(map->positionCount(), 3u);  // round the corner
  EXPECT_EQ(road->positionCount(), map->positionCount());
  // The scene sets no height for the map line, so -120 is the creator's own, while 0.2 is the
  // scene's onRoadYPosition.
  EXPECT_EQ(map->positions[1].y, -120);
  EXPECT_EQ(road->positions[1].y, 0.2f);
  EXPECT_EQ(map->startWidth, 8);
  EXPECT_EQ(road->endWidth, 3);
  EXPECT_EQ(creator->wayPoint.size(), map->positionCount());

  EXPECT_EQ(GameObject::find("Compass")->getComponent<MinimapCompass>()->target.get(), GameObject::find("Heli"));
  EXPECT_EQ(GameObject::find("Guide")->getComponent<Arrow>()->target.get(), GameObject::find("Target"));
  EXPECT_EQ(GameObject::find("Pointer")->getComponent<ArrowDirection>()->objectToLookAt.get(),
            GameObject::find("Heli"));
  const auto* chain = GameObject::find("Chain")->getComponent<DrawArrow>();
  ASSERT_EQ(chain->Points.size(), 2u);
  EXPECT_EQ(chain->Points[1].get(), GameObject::find("M1"));
  EXPECT_EQ(GameObject::find("M0")->getComponent<DrawnArrow>()->m_DrawArrow.get(), chain);
  EXPECT_NEAR(GameObject::find("MapLine")->getComponent<Renderer>()->mainTextureOffset.x, 0.5f, 1e-5f);

  // The engine goes first, so that its objects are destroyed before the shared state is reset and
  // the log emptied for the next test. The pointers taken above are dead from here on.
  engine.reset();
  GameConstants::resetToInitialValues();
  Log::clear();
}

}  // namespace
}  // namespace dc::test
