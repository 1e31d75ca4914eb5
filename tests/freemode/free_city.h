#pragma once
// The free-mode scene as the game ships it (build index 4, the career's
// city), opened the way the selection screens leave the game state, and
// played through the vehicles' own inputs by the test driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/career_city.h"
#include "freemode/free_mode_manager.h"
#include "platform/bodies/rigidbody.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {

class FreeCity : public CareerCity {
 protected:
  static constexpr const char* kManager = "FreeModeManager";
  static constexpr const char* kCanvas = "FreeModeManager/Canvas";
  static constexpr const char* kWheel = "FreeModeManager/Canvas/VehicleWheel";
  static constexpr const char* kMessage = "FreeModeManager/Canvas/AdDialog";
  static constexpr const char* kPausePanel = "FreeModeManager/Canvas/PausePanel";
  static constexpr const char* kDrum = "Jobs/Drum";

  // Free mode with `vehicle` and `paint`, "Arrow" controls: the scene's
  // first frame brings the vehicle out.
  void openFree(int vehicle, int paint = 0) {
    loop.reset();
    roads.reset();
    engine.reset();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.prefsFile = dir / "prefs.json";
    engine = std::make_unique<Engine>(c);
    GameConstants::gameMode = ids::mode::Free;
    GameConstants::vehicle = vehicle;
    GameConstants::texture = paint;
    GameConstants::controls = "Arrow";
    const auto error = engine->loadSceneNow(ids::build::FreeMode);
    ASSERT_FALSE(error) << error->what();
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
    loop->frame();
    ASSERT_EQ(sceneName(), ids::scene::FreeMode);
    roads = std::make_unique<driver::RoadGraph>(driver::RoadGraph::read());
  }

  FreeModeManager& manager() const { return *get(kManager).getComponent<FreeModeManager>(); }
  Rigidbody& bodyOf(const std::string& path) const { return *get(path).getComponent<Rigidbody>(); }
  std::string spawnPath(int k) const { return "Jobs/SpawnPoints/" + std::to_string(k); }
};

}  // namespace dc::test
