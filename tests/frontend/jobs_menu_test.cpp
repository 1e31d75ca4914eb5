// The side jobs behind the mode menu's third button: each opens its scene,
// and the jobs that read the saved "level" get it written first.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/frontend_support.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

// Every row starts from a saved level of 7, which is none of the levels a job writes. Afterwards a
// 1, 4 or 11 must have come from the tapped button, and a 7 means that the job left the key alone.
TEST_F(GameRun, TheSideJobsMenuOpensEachJobWithItsSavedLevel) {
  const struct {
    const char* button;
    std::string_view scene;
    std::optional<int> level;
  } jobs[] = {
      {"ProvingGround", ids::scene::ProvingGround, std::nullopt},
      {"CraneSite", ids::scene::CraneSite, std::nullopt},
      {"TowCar", ids::scene::Towing, 1},
      {"TowAeroplane", ids::scene::Towing, 4},
      {"CheckpointRun", ids::scene::CheckpointRun, 11},
  };
  // The engine is kept between rows, so the level is saved again and the mode menu loaded afresh
  // each time. The panel must be closed again on each load.
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.button);
    engine->prefs().setInt(keys::level, 7);
    load(ids::build::GameMode);
    steps(1);
    EXPECT_FALSE(active("Canvas/JobsPanel"));
    tap("Canvas/JobsButton");
    ASSERT_TRUE(active("Canvas/JobsPanel"));
    tap(std::string("Canvas/JobsPanel/") + job.button);
    steps(1);
    EXPECT_EQ(scene(), job.scene);
    EXPECT_EQ(engine->prefs().getInt(keys::level), job.level.value_or(7)) << "only the jobs that read it";
  }
}

TEST_F(GameRun, TheSideJobsMenuClosesAndRefusesATowingLevelItDoesNotHave) {
  load(ids::build::GameMode);
  steps(1);
  tap("Canvas/JobsButton");
  tap("Canvas/JobsPanel/Close");
  EXPECT_FALSE(active("Canvas/JobsPanel"));
  EXPECT_EQ(scene(), ids::scene::GameMode);
  // The expected 1 from sendMessage shows that the message found its handler, so staying in the
  // mode menu is a refusal and not a missed call.
  for (int level : {0, 11, -1}) {
    ASSERT_EQ(find("GameMode")->sendMessage("hookTowing", level), 1);
    steps(1);
    EXPECT_EQ(scene(), ids::scene::GameMode) << level;
  }
}

}  // namespace
}  // namespace dc::test
