#pragma once
// The career manager's tests: a small career scene written to a file and
// loaded with the game's assets, so the CareerManager prefab comes in as the
// career scene places it. It holds ten level objects (inactive), the two
// trucks and the helicopter with their control sets, and the mode menu's
// component. An ad manager that is not initialised answers every full-screen
// ad request with a line of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ads_manager.h"
#include "career/career_mode_manager.h"
#include "career/career_test.h"
#include "frontend/game_mode_script.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {

inline constexpr double kDt = 1.0 / 60;
// What the ad manager says to a full-screen ad request before the network is up.
inline constexpr const char* kAdRequested = "Vexia not initialzied.";

class CareerRun : public CareerTest {
 protected:
  CareerModeManager* manager = nullptr;

  static nlohmann::json object(const std::string& name, nlohmann::json components = nlohmann::json::array(),
                               nlohmann::json children = nlohmann::json::array()) {
    return {{"name", name}, {"components", components}, {"children", children}};
  }
  static nlohmann::json component(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json c = nlohmann::json::object();
    c["type"] = type;
    c["fields"] = std::move(fields);
    return c;
  }
  static nlohmann::json body() { return component("Rigidbody", nlohmann::json{{"mass", 1000}, {"useGravity", false}}); }

  // The scene file's contents; tests change it before load().
  static nlohmann::json careerScene() {
    using nlohmann::json;
    json levels = json::array();
    for (int i = 1; i <= 10; ++i) {
      json level = object("Level" + std::to_string(i));
      level["active"] = false;
      levels.push_back(level);
    }
    json heliParts =
        json::array({object("Rotor"), object("Tail"), object("Skids"), object("Body", json::array({body()}))});
    json managerFields = {
        {"refGameModeScript", "GameMode"},
        {"Levels", json::array()},
        {"truck1Objects", json::array({"Truck1", "Truck1Controls"})},
        {"truck2Objects", json::array({"Truck2", "Truck2Controls"})},
        {"heliObjects", json::array({"Heli", "HeliControls"})},
    };
    for (int i = 1; i <= 10; ++i) managerFields["Levels"].push_back("Levels/Level" + std::to_string(i));
    json instance = json::object();
    instance["prefab"] = "CareerManager";
    instance["overrides"] = json::array({json{{"component", "CareerModeManager"}, {"fields", managerFields}}});
    json objects = json::array(
        {object("GameMode", json::array({component("GameModeScript")})), object("Levels", json::array(), levels),
         object("Truck1", json::array({body()})), object("Truck1Controls"), object("Truck2", json::array({body()})),
         object("Truck2Controls"), object("Heli", json::array(), heliParts), object("HeliControls"), instance});
    json scene = json::object();
    scene["objects"] = objects;
    return scene;
  }
  // Where the manager's fields sit in careerScene(), for tests that break them.
  static nlohmann::json& managerFields(nlohmann::json& scene) {
    return scene["objects"].back()["overrides"][0]["fields"];
  }

  std::unique_ptr<Engine> makeEngine() {
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    auto e = std::make_unique<Engine>(c);
    auto* ads = GameObject::create("AdsManager")->addComponent<AdsManager>();
    ads->showLogs = true;
    return e;
  }
  std::unique_ptr<Scene> read(const nlohmann::json& scene) const {
    const auto file = dir / "career.json";
    std::ofstream(file) << scene.dump(2);
    return engine->loader().loadSceneFile(file, std::string(ids::scene::CareerMode), ids::build::CareerMode);
  }
  // Loads the scene as the career scene (build index 5) and runs its first frame.
  void load(const nlohmann::json& scene = careerScene()) {
    engine = makeEngine();
    engine->runScene(read(scene));
    manager = find("CareerManager")->getComponent<CareerModeManager>();
    steps(1);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(kDt);
  }
  void seconds(double s) { steps(static_cast<int>(s / kDt + 0.5)); }

  GameObject* find(const std::string& path) const {
    for (Scene* s : {engine->activeScene(), &engine->persistentScene()})
      if (GameObject* g = s ? s->findPath(path) : nullptr) return g;
    return nullptr;
  }
  bool active(const std::string& path) const {
    GameObject* g = find(path);
    return g && g->activeInHierarchy();
  }
  std::string sceneName() const { return engine->activeScene() ? engine->activeScene()->name() : ""; }
  // A finger tap at the centre of a shown button, as the player would.
  void tap(const std::string& path) {
    GameObject* g = find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
    const Vec2 at = g->getComponent<RectTransform>()->rect().center();
    ASSERT_EQ(engine->ui().pressTarget(at), g) << "a tap on " << path << " does not reach it";
    engine->input().queueTouch(0, TouchPhase::Began, at);
    steps(1);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
    steps(1);
  }
  static int logged(std::string_view line) {
    int n = 0;
    for (const LogLine& l : Log::lines()) n += l.text == line;
    return n;
  }
};

}  // namespace dc::test
