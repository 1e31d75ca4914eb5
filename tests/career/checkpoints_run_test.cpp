// The checkpoint run with the real scene, prefabs and assets: the drum truck
// driven through its own inputs along the road passes the checkpoints in
// order and the arrow follows; time running out ends the run at the game-over
// scene; the back button leaves for the mode menu and gives the player's
// control choice back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/truck_driver.h"
#include "career/checkpoint.h"
#include "career/checkpoint_controller.h"
#include "career/level_time.h"
#include "career/look_at_target_controller.h"
#include "platform/core/log.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr double kFrame = 0.02;  // the engine's fixed step: one physics step a frame

class CheckpointRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
  }
  void TearDown() override {
    loop.reset();
    engine.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }
  void load() {
    if (auto err = engine->loadSceneNow(ids::scene::CheckpointRun)) FAIL() << err->what();
    loop->frame();
  }
  GameObject* find(const std::string& path) const { return engine->activeScene()->findPath(path); }
  GameObject* truck() const { return find("Vehicles/DrumTruck"); }
  LookAtTargetController* arrow() const { return find("CheckpointArrow")->getComponent<LookAtTargetController>(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<driver::DriveLoop> loop;
};

// Down the road through the three checkpoints: the arrow aims at each in
// turn, each pass plays the pass sound once and counts on the HUD, and only
// the next gate is lit. The last one passed in time ends the run completed,
// and the game-over screen shows success. The truck's HUD shows the arrow
// buttons while the first-run help is up for 3 s.
TEST_F(CheckpointRun, DrivingThroughEveryCheckpointInTimeCompletesTheRun) {
  load();
  EXPECT_EQ(GameConstants::controls, ids::controls::Arrow);
  EXPECT_TRUE(find("Canvas/TutorialPanel")->activeSelf());
  EXPECT_FALSE(find("Vehicles/DrumTruck/Hud/Canvas")->activeSelf());
  EXPECT_TRUE(find("Vehicles/DrumTruck/Hud/Canvas/LeftArrow")->activeSelf());
  EXPECT_FALSE(find("Vehicles/DrumTruck/Hud/Canvas/Steering")->activeSelf());

  std::vector<GameObject*> checkpoints;
  for (int i = 0; i < 3; ++i) checkpoints.push_back(find("Checkpoints/Checkpoint" + std::to_string(i)));
  EXPECT_EQ(arrow()->Target.get(), checkpoints[0]);
  const Text* count = find("Canvas/CheckpointCount")->getComponent<Text>();
  const AudioSource* sound = find("CheckpointRun")->getComponent<AudioSource>();
  const auto* chain = find("CheckpointRun")->getComponent<CheckpointController>();
  const auto lit = [&] {
    std::string on;
    for (int i = 0; i < 3; ++i) on += find("Gates/Gate" + std::to_string(i) + "/Light")->activeSelf() ? '1' : '0';
    return on;
  };
  EXPECT_EQ(count->text, "Checkpoint 0/3");
  EXPECT_EQ(lit(), "100");

  driver::TruckDriver pilot(*truck());
  loop->add(pilot);
  loop->run(0.5);  // settle on the springs
  pilot.follow(driver::Route{{truck()->position(), Vec3(0, 0, 175)}, 175});

  // What the player sees change on the way: the arrow's targets, whether it
  // faced each before the truck got there, and, after each pass but the
  // last, the count, the lit gates and the pass sounds heard so far.
  struct Seen {
    std::string count, lit;
    int sounds;
  };
  std::vector<GameObject*> targets{arrow()->Target.get()};
  std::vector<Seen> passes;
  bool facedEach = true;
  int seenId = 0;
  const auto sounds = [&] {
    int n = 0;
    for (const AudioSource::OneShot& o : sound->oneShots()) n = std::max(n, static_cast<int>(o.serial));
    return n;
  };
  const double took = loop->runUntil(
      [&] {
        if (engine->activeScene()->name() != ids::scene::CheckpointRun) return true;
        if (chain->CheckpointId != seenId) {
          seenId = chain->CheckpointId;
          passes.push_back({count->text, lit(), sounds()});
          for (const AudioSource::OneShot& o : sound->oneShots())
            if (o.active) EXPECT_EQ(o.clip.name, "light_switch");
        }
        if (!arrow()->gameObject().activeSelf()) return false;
        GameObject* t = arrow()->Target.get();
        if (t != targets.back()) targets.push_back(t);
        if (truck()->position().z > t->position().z - 15) {
          const Vec3 to = glm::normalize(t->position() - arrow()->gameObject().position());
          facedEach = facedEach && glm::dot(arrow()->gameObject().rotation() * Vec3(0, 0, 1), to) > 0.999f;
        }
        return false;
      },
      60);
  ASSERT_GT(took, 0);
  EXPECT_EQ(targets, checkpoints);
  EXPECT_TRUE(facedEach);
  ASSERT_EQ(passes.size(), 2u);  // the last pass opens the game-over scene in its frame
  EXPECT_EQ(passes[0].count, "Checkpoint 1/3");
  EXPECT_EQ(passes[0].lit, "010");
  EXPECT_EQ(passes[1].count, "Checkpoint 2/3");
  EXPECT_EQ(passes[1].lit, "001");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(passes[static_cast<std::size_t>(i)].sounds, i + 1);
  EXPECT_EQ(Prefs::getString(keys::levelState), "completed");
  EXPECT_EQ(GameConstants::failReason, FailReason::none);
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameOver);
  loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);  // the pilot's truck is gone
  loop->frame();
  EXPECT_TRUE(find("Canvas/Result/CompletedPanel")->activeSelf());
  EXPECT_FALSE(find("Canvas/Result/FailedPanel")->activeSelf());
}

// With the time gone the run is stored as failed and the game-over scene
// opens; the checkpoint still waiting does not matter.
TEST_F(CheckpointRun, RunningOutOfTimeRecordsFailedAndLoadsGameOver) {
  Prefs::setInt(keys::Tutorial_Start, 1);
  load();
  auto* timer = find("Canvas/Timer")->getComponent<LevelTime>();
  EXPECT_EQ(Prefs::getInt(keys::Time), 1000);  // saved "level" 0
  EXPECT_EQ(find("Canvas/Timer")->getComponent<Text>()->text, "16:39");
  timer->levelTime = 2;
  loop->run(1.5);
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::CheckpointRun);
  EXPECT_FALSE(Prefs::hasKey(keys::levelState));
  loop->run(1);
  EXPECT_EQ(Prefs::getString(keys::levelState), "falied");
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameOver);
}

// The back button leaves for the mode menu; the player's own control choice
// is back once the run's scene is gone.
TEST_F(CheckpointRun, BackButtonLeavesForTheModeMenu) {
  GameConstants::controls = ids::controls::Tilt;
  load();
  EXPECT_EQ(GameConstants::controls, ids::controls::Arrow);
  Button* back = find("Canvas/Back")->getComponent<Button>();
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->click());
  loop->frame();
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameMode);
  EXPECT_EQ(GameConstants::controls, ids::controls::Tilt);
}

}  // namespace
}  // namespace dc::test
