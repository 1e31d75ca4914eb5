#pragma once
// What every career test starts from: the process-wide game state at its
// initial values (game constants, the career task flag, the patch counter,
// the mode menu's mode, no ad manager, an empty log), and a folder of its
// own for files (a scene, a prefs file), removed afterwards. Each fixture
// keeps its engine in `engine`, which goes before the state is reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "frontend/game_mode_script.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/career_task.h"
#include "state/game_constants.h"

namespace dc::test {

class CareerTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    reset();
    dir = std::filesystem::temp_directory_path() / ("dc_career_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    engine.reset();
    reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static void reset() {
    GameConstants::resetToInitialValues();
    CareerTask::done = false;
    DustyPlaneCollision::counter = 0;
    GameModeScript::CurrentMode = 0;
    AdsManager::Instance.reset();
    Log::clear();
  }
};

}  // namespace dc::test
