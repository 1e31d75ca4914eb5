#pragma once
// Shared pieces of the front-end tests: a scene built in code over a stub
// build list (so scene loads by index and by name can be observed), and a
// harness that runs the real scene files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "frontend/change_selection_panals.h"
#include "frontend/control_selection_script.h"
#include "frontend/countdown_manager.h"
#include "frontend/exit_dialouge.h"
#include "frontend/game_mode_script.h"
#include "frontend/href_manager.h"
#include "frontend/level_selec_script.h"
#include "frontend/load_game_mode.h"
#include "frontend/main_menu_script.h"
#include "frontend/my_script.h"
#include "frontend/rate_us_script.h"
#include "frontend/splash_manage.h"
#include "frontend/vehicle_selection_script.h"
#include "frontend/vehicle_selection_wheel.h"
#include "platform/core/log.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {

inline constexpr double kDt = 1.0 / 60;

// Resets the process-wide state every test may have touched.
inline void resetGlobals() {
  GameConstants::resetToInitialValues();
  GameModeScript::CurrentMode = 0;
  AdsManager::Instance.reset();
  Log::clear();
}

// A build list of empty scenes with the game's names and indices, written
// once per test program and removed when it exits.
inline const std::filesystem::path& stubAssets() {
  struct Dir {
    std::filesystem::path path;
    Dir() : path(std::filesystem::temp_directory_path() / ("dc_frontend_stub_" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path / "scenes");
      std::ofstream(path / "assets.json") << R"({"audio": {"click": 0.2}})";
      std::string build = R"({"scenes": [)";
      for (std::size_t i = 0; i < ids::kBuildList.size(); ++i) {
        const std::string file = "s" + std::to_string(i) + ".json";
        std::ofstream(path / "scenes" / file) << R"({"objects": []})";
        build += std::string(i ? ", " : "") + R"({"name": ")" + std::string(ids::kBuildList[i]) + R"(", "file": ")" +
                 file + "\"}";
      }
      std::ofstream(path / "scenes" / "build.json") << build << "]}";
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

// Unit tests: objects and components are put together before the scene
// runs, then `run()` makes it the running scene (awake and onEnable at once,
// start in the first frame).
class SceneTest : public ::testing::Test {
 protected:
  EngineConfig cfg = [] {
    EngineConfig c;
    c.assetsDir = stubAssets();
    return c;
  }();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> pending;

  void SetUp() override {
    resetGlobals();
    engine = std::make_unique<Engine>(cfg);
    pending = std::make_unique<Scene>("Test", 3);
  }
  void TearDown() override {
    engine.reset();
    resetGlobals();
  }

  // The build index the code-built scene runs as (before run()).
  void sceneIndex(int index) { pending = std::make_unique<Scene>("Test", index); }

  GameObject* obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* g = pending ? pending->addRoot(std::make_unique<GameObject>(name)) : GameObject::create(name);
    if (parent) g->setParent(parent, false);
    g->setActive(active);
    return g;
  }
  template <class T>
  T* add(GameObject* g) {
    return g->addComponent<T>();
  }
  AudioSource* clickSource(GameObject* g) {
    auto* a = add<AudioSource>(g);
    a->clip = AudioClipRef{"click", 0.2f};
    return a;
  }
  // An ad manager with its messages on, so the calls the screens make show
  // in the log. Made before run(), in the persistent scene where it lives in
  // the game.
  AdsManager* adManager() {
    auto* m = GameObject::create("AdsManager")->addComponent<AdsManager>();
    m->showLogs = true;
    return m;
  }

  void run(int frames = 1) {
    engine->runScene(std::move(pending));
    steps(frames);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(kDt);
  }
  void seconds(double s) { steps(static_cast<int>(s * 60 + 0.5)); }
  int activeIndex() const { return engine->activeScene() ? engine->activeScene()->buildIndex() : -1; }
  std::string activeName() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }
  void pressBack() { engine->input().queueKeyDown("Escape"); }
};

// Flow tests: the real scene files, preferences in memory.
class GameRun : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    resetGlobals();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
  }
  void TearDown() override {
    engine.reset();
    resetGlobals();
  }

  void load(int index) {
    auto err = engine->loadSceneNow(index);
    ASSERT_FALSE(err) << err->what();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(kDt);
  }
  void seconds(double s) { steps(static_cast<int>(s * 60 + 0.5)); }
  std::string scene() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }

  GameObject* find(const std::string& path) const {
    for (Scene* s : {engine->activeScene(), &engine->persistentScene()})
      if (GameObject* g = s ? s->findPath(path) : nullptr) return g;
    return nullptr;
  }
  bool active(const std::string& path) const {
    GameObject* g = find(path);
    return g && g->activeInHierarchy();
  }
  Vec2 centre(const std::string& path) const {
    GameObject* g = find(path);
    auto* rt = g ? g->getComponent<RectTransform>() : nullptr;
    return rt ? rt->rect().center() : Vec2(-1);
  }
  // A finger tap on an object, as the player would: the object must be shown
  // and nothing may cover it. Runs the two frames of the tap.
  void tap(const std::string& path) {
    GameObject* g = find(path);
    ASSERT_TRUE(g) << path;
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is not shown";
    const Vec2 at = centre(path);
    ASSERT_EQ(engine->ui().pressTarget(at), g) << "a tap at the centre of " << path << " does not reach it";
    tapAt(at);
  }
  void tapAt(Vec2 at) {
    engine->input().queueTouch(0, TouchPhase::Began, at);
    steps(1);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
    steps(1);
  }
  void pressBack() {
    engine->input().queueKeyDown("Escape");
    steps(1);
  }
};

}  // namespace dc::test
