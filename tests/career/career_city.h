#pragma once
// The real career scene, played: the city as the game ships it, loaded as
// build index 5 with the chosen level, driven through the vehicles' own
// inputs by the autoplay (src/autoplay). Job routines that the level tests
// share build on this: they run the autoplay's steps (which find the
// scene's objects by path, drive and fly to them, press the HUD buttons
// with a finger and wait real game time) and check what each left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "autoplay/career_player.h"
#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/screen.h"
#include "career/career_mode_manager.h"
#include "career/career_test.h"
#include "frontend/game_mode_script.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {

class CareerCity : public CareerTest {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step a frame

  // Paths of the scene's shared objects.
  static constexpr const char* kDrumTruck = "Vehicles/DrumTruck";
  static constexpr const char* kBucketTruck = "Vehicles/BucketTruck";
  static constexpr const char* kHeli = "Vehicles/Helicopter";
  static constexpr const char* kYard = "GarbageYard";
  static constexpr const char* kSlider = "CareerManager/Canvas/TrashBar";
  static constexpr const char* kLevelComplete = "CareerManager/Canvas/LevelCompletePanel";
  static constexpr const char* kLevelFailed = "CareerManager/Canvas/LevelFailedPanel";
  static constexpr const char* kFailReason = "CareerManager/Canvas/LevelFailedPanel/Reason";

  std::unique_ptr<driver::DriveLoop> loop;
  std::unique_ptr<driver::RoadGraph> roads;

  void TearDown() override {
    loop.reset();
    roads.reset();
    CareerTest::TearDown();
  }

  // Opens career level `number` (1..10) as the level selection would: the
  // game mode, the level, the paint and the control set, then the career
  // scene, whose first frame starts the level. "Arrow" is the control set
  // the truck driver steers with (the wheel and the tilt overwrite the
  // steering it writes); `completed` is the saved "CompletedLevels".
  void openLevel(int number, int completed = 0, const std::string& controls = "Arrow", int paint = 0) {
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.prefsFile = dir / "prefs.json";
    engine = std::make_unique<Engine>(c);
    GameObject::create("AdsManager")->addComponent<AdsManager>();
    engine->prefs().setInt(keys::CompletedLevels, completed);
    GameConstants::gameMode = ids::mode::Career;
    GameConstants::loadedLevel = number - 1;
    GameConstants::controls = controls;
    GameConstants::texture = paint;
    const auto error = engine->loadSceneNow(ids::build::CareerMode);
    ASSERT_FALSE(error) << error->what();
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
    loop->frame();
    ASSERT_EQ(sceneName(), ids::scene::CareerMode);
    roads = std::make_unique<driver::RoadGraph>(driver::RoadGraph::read());
  }

  // The scenes as the autoplay reads and touches them.
  autoplay::Screen screen() const { return autoplay::Screen(*engine, *loop); }
  GameObject* find(const std::string& path) const { return screen().find(path); }
  GameObject& get(const std::string& path) const { return screen().get(path); }
  bool shown(const std::string& path) const { return screen().shown(path); }
  std::string sceneName() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }
  float slider() const { return screen().slider(); }
  // The level-failed panel's line naming the cause.
  std::string failReason() const { return get(kFailReason).getComponent<Text>()->text; }

  // Frames until `done` holds or `limit` seconds of game time pass; fails the
  // test on a time-out, naming `what`.
  void runUntil(const std::function<bool()>& done, double limit, const std::string& what) {
    const double took = loop->runUntil(done, limit);
    ASSERT_GE(took, 0) << "timed out after " << limit << " s waiting for " << what;
  }
  void run(double seconds) { loop->run(seconds); }

  // A finger tap at the centre of a shown button, as the player would.
  void tap(const std::string& path) {
    playStep([&] { screen().tap(path); });
  }
  // Runs one of the autoplay's steps; a step that stops fails the test with its reason.
  template <class Step>
  void playStep(Step&& step) {
    try {
      step();
    } catch (const autoplay::PlayStopped& e) {
      FAIL() << autoplay::outcomeName(e.outcome()) << " at " << e.at() << " s: " << e.what();
    }
  }
  // A finger held on a shown control for `seconds`, then lifted.
  void hold(const std::string& path, double seconds) {
    GameObject* g = find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
    const Vec2 at = g->getComponent<RectTransform>()->rect().center();
    engine->input().queueTouch(0, TouchPhase::Began, at);
    loop->frame();
    run(seconds);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
    loop->frame();
  }

  int completedLevels() const { return engine->prefs().getInt(keys::CompletedLevels); }

  // The level selection, loaded as the game would next; the level's vehicles
  // go with the career scene, and the loop starts afresh without pilots.
  void openLevelSelection() {
    loop = std::make_unique<driver::DriveLoop>(*engine, kFrame);
    const auto error = engine->loadSceneNow(ids::scene::LevelSelection);
    ASSERT_FALSE(error) << error->what();
    loop->frame();
  }
  // Whether the open level selection lets the player choose career level `number`.
  bool levelSelectable(int number) const {
    const Button* b = get("Canvas/LevelPanel/Level" + std::to_string(number)).getComponent<Button>();
    return b && b->interactable;
  }
};

}  // namespace dc::test
