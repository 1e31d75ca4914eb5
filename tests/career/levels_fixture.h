/*
 * Builds a career scene as JSON, writes it to a file, loads it through the engine and steps the
 * game at a fixed rate so that tests can play a level from start to end. The static helpers
 * compose the objects, careerScene() assembles them, and tests may edit the result through
 * fieldsOf() or managerFields() before play() or read() loads it. play() must come before the
 * helpers that step or look things up, since they work on the engine's active scene. Game state
 * such as GameConstants and the sweep counter is static and lies outside the engine, so replacing
 * the engine does not by itself reset it.
 */
#pragma once
// The level scripts' tests: a small career scene written to a file and
// loaded with the game's assets (so every level's load checks run), with the
// career manager's prefab, the ten level objects (inactive), the two trucks
// and the helicopter as the levels' arrays want them, spawn points, dirty
// patches, the congratulation dialog and the places the level stops name.
// The machinery is played by the test: it moves the progress slider through
// ChangeSlider and raises the game-state flags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "career/career_mode_manager.h"
#include "career/career_test.h"
#include "career/levels/level1.h"
#include "career/levels/level10.h"
#include "career/levels/level2.h"
#include "career/levels/level3.h"
#include "career/levels/level4.h"
#include "career/levels/level5.h"
#include "career/levels/level6.h"
#include "career/levels/level7.h"
#include "career/levels/level8.h"
#include "career/levels/level9.h"
#include "controls/change_slider.h"
#include "machinery/dusty_plane_collision.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {

using nlohmann::json;

// The fixed time step of each frame, so a stretch of game time is the same number of steps on any
// machine.
inline constexpr double kLevelDt = 1.0 / 60;
inline constexpr const char* kPaint1 = "truck1_paint1";
inline constexpr const char* kPaint0 = "truck1_paint0";
inline constexpr const char* kScenePaint = "scene_paint";  // what the models carry before a level paints them

// Scene paths of the fixture.
namespace at {
inline constexpr const char* Truck1 = "Truck1";
inline constexpr const char* Truck1Controls = "Truck1Controls";
inline constexpr const char* Bin = "Bin";
inline constexpr const char* Truck1Sign = "Truck1Sign";
inline constexpr const char* Truck2 = "Truck2";
inline constexpr const char* Truck2Controls = "Truck2Controls";
inline constexpr const char* Bucket = "Bucket";
inline constexpr const char* Truck2Sign = "Truck2Sign";
inline constexpr const char* Heli = "Heli";
inline constexpr const char* HeliControls = "HeliControls";
inline constexpr const char* HeliLoadSign = "HeliLoadSign";
inline constexpr const char* Container2 = "Container2";
inline constexpr const char* PickSign2 = "PickSign2";
inline constexpr const char* DropSign2 = "DropSign2";
inline constexpr const char* Congrats = "Congrats";
inline constexpr const char* CongratsText = "Congrats/Text";
inline constexpr const char* MainCam = "MainCam";
inline constexpr const char* Garage = "Garage";
inline constexpr const char* Spot = "Spot";
// Ends in a slash because the names below are appended to it. These objects are not in the JSON
// built here; they come with the CareerManager prefab.
inline constexpr const char* Canvas = "CareerManager/Canvas/";
inline const std::string PickBucket = std::string(Canvas) + "PickBucketDialogue";
inline const std::string DumpGarbage = std::string(Canvas) + "DumpGarbageDialogue";
inline const std::string PickContainer = std::string(Canvas) + "PickContainerDialogue";
inline const std::string DumpContainer = std::string(Canvas) + "DumpContainerDialogue";
inline const std::string CleanRoads = std::string(Canvas) + "CleanDirtyRoadsDialogue";
inline const std::string CompletePanel = std::string(Canvas) + "LevelCompletePanel";
inline const std::string FailedPanel = std::string(Canvas) + "LevelFailedPanel";
// One object in three roles: the levels' "slider" field, level 7's "trashBar" field, and the
// ChangeSlider that load() drives.
inline const std::string TrashBar = std::string(Canvas) + "TrashBar";
// The controls ChangeControls shows: the first truck's pedal, the second's, the helicopter's joystick.
inline constexpr const char* Pedal1 = "Hud/Accelrate";
inline constexpr const char* Pedal2 = "Hud/Accelrate1";
inline constexpr const char* Joystick = "Hud/Joystick";
}  // namespace at

inline const Vec3 kTruck1Pos{-100, 0.5f, 20};
inline const Vec3 kTruck2Pos{100, 0.5f, -20};
// Spawn points stand 10 apart along x: k = 0 gives x = 10 and k = 3 gives x = 40.
inline Vec3 spawnPosition(int k) { return {10.0f * static_cast<float>(k + 1), 0, 6.5f}; }
inline const Vec3 kSpot{-250, 0, 250};
// Both the Garage and the GarbageYard objects are placed here, so a position check alone can't
// tell them apart.
inline const Vec3 kYard{250, 0, -250};
inline const Vec3 kContainer{0, 0, 50};
inline const Vec3 kDropZone{-400, 0, 400};
// Patch i is named P<i> and lies at z = 30 * i, so the last of the six is P5 at z = 150.
inline constexpr int kPatches = 6;

// Base for tests that load or play levels. It adds the scene builders and the play helpers to
// CareerTest, from which it takes the engine and the directory the scene file is written to.
class LevelRun : public CareerTest {
 public:
  // Null until play() sets it. It points into the running scene, so it must not be used after
  // makeEngine() has replaced the engine; play() looks it up again.
  CareerModeManager* manager = nullptr;

  static json object(const std::string& name, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
  }
  // Shares its name with the namespace of paths. Inside the class at(...) is this method, while
  // at::Truck1 still finds the namespace, because a name before :: is looked up only among
  // namespaces and types.
  static json at(const std::string& name, const Vec3& p, json children = json::array()) {
    json o = object(name, json::array(), std::move(children));
    o["position"] = {p.x, p.y, p.z};
    return o;
  }
  // Works on its own copy and returns it, so it can wrap any of the other builders.
  static json hidden(json o) {
    o["active"] = false;
    return o;
  }
  static json component(const std::string& type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
  }
  // An object whose Renderer has the given number of material slots, each holding kScenePaint, so
  // a slot that a level has painted can be told from one it left alone.
  static json painted(const std::string& name, int slots, json children = json::array()) {
    json materials = json::array();
    for (int i = 0; i < slots; ++i) materials.push_back(kScenePaint);
    return object(name, json::array({component("Renderer", {{"materials", materials}})}), std::move(children));
  }
  // A model root with `count` children named C0.., the painted ones as given.
  static json model(const std::string& name, int count, const std::function<json(int)>& child) {
    // Children are made in index order, and the index handed to the callback is the child's place
    // in the model, so code that reaches for a numbered child finds the one built for that number.
    json children = json::array();
    for (int i = 0; i < count; ++i) children.push_back(child(i));
    return hidden(at(name, Vec3(0), children));
  }
  // Starts hidden, with Full switched on and Empty switched off inside it. Both halves are needed:
  // the load check refuses a bin that has fewer than two children.
  static json bin(const std::string& name) {
    return hidden(object(name, json::array(), json::array({object("Full"), hidden(object("Empty"))})));
  }

  // Every field a level may declare, by name; each level takes those it has.
  static json levelFields() {
    // The paths follow kPatches, so changing that constant changes the objects, this list and
    // sweepAll() together.
    json patches = json::array();
    for (int i = 0; i < kPatches; ++i) patches.push_back("Patches/P" + std::to_string(i));
    // Declared fields without an entry here, such as objective, once, isCleaned and heliPos, are
    // left out of the JSON. A new reference field that a level needs at load must be added here,
    // or careerScene() will be refused.
    return {
        {"congratsDialog", at::Congrats},
        {"congratsText", at::CongratsText},
        {"changeControls", "Hud"},
        {"Arrows", json::array({"Arrows/A0", "Arrows/A1", "Arrows/A2", "Arrows/A3"})},
        {"truck1Objects", json::array({at::Truck1, at::Truck1Controls, at::Bin, at::Truck1Sign, "Truck1Sign2"})},
        {"truck2Objects", json::array({at::Truck2, at::Truck2Controls, at::Bucket, at::Truck2Sign, "Truck2Sign2"})},
        {"patches", patches},
        {"heliObjects",
         json::array({at::Heli, at::HeliControls, at::HeliLoadSign, at::Container2, at::PickSign2, at::DropSign2})},
        {"spawnpoints", "Spawn"},
        {"spawnpoint", at::Spot},
        {"trashBar", at::TrashBar},
        {"Garage", at::Garage},
        {"slider", at::TrashBar},
        {"mainCam", at::MainCam},
        {"manager", "CareerManager"},
        {"truck1Textures", json::array({kPaint0, kPaint1})},
        {"truck2FTextures", json::array({"truck2_front0", "truck2_front1"})},
        {"truck2BTextures", json::array({"truck2_back0", "truck2_back1"})},
        {"truck1Pos", {kTruck1Pos.x, kTruck1Pos.y, kTruck1Pos.z}},
        {"truck2Pos", {kTruck2Pos.x, kTruck2Pos.y, kTruck2Pos.z}},
    };
  }
  // Asks the registry which fields the class has and copies just those from the common table.
  // Level2 declares no slider, for example, so none is written for it.
  static json levelObject(int n) {
    const std::string type = "Level" + std::to_string(n);
    const ClassInfo* info = TypeRegistry::instance().find(type);
    json fields = json::object();
    const json all = levelFields();
    // An unregistered type gives a null info and leaves the fields empty.
    for (const auto& [name, value] : all.items())
      if (info && info->findField(name)) fields[name] = value;
    return hidden(object(type, json::array({component(type, fields)})));
  }

  // The order of the top-level objects matters at both ends: Levels has to stay first for
  // fieldsOf(), and the manager's prefab instance last for managerFields(). New objects belong
  // between them.
  static json careerScene() {
    json levels = json::array();
    json levelPaths = json::array();
    for (int n = 1; n <= 10; ++n) {
      // Level n lands at index n - 1 both among the children and in the manager's list, which
      // play() and fieldsOf() rely on.
      levels.push_back(levelObject(n));
      levelPaths.push_back("Levels/Level" + std::to_string(n));
    }
    json managerFields = {
        {"Levels", levelPaths},
        {"truck1Objects", json::array({at::Truck1, at::Truck1Controls})},
        {"truck2Objects", json::array({at::Truck2, at::Truck2Controls})},
        {"heliObjects", json::array({at::Heli, at::HeliControls})},
    };
    // The manager is an instance of the game's prefab with only these reference fields overridden,
    // so its canvas and dialogs are the prefab's own.
    json instance = {{"prefab", "CareerManager"},
                     {"overrides", json::array({{{"component", "CareerModeManager"}, {"fields", managerFields}}})}};
    json spawns = json::array();
    // Four children, the number level 10's load check asks for.
    for (int k = 0; k < 4; ++k) spawns.push_back(at("S" + std::to_string(k), spawnPosition(k)));
    json patches = json::array();
    for (int i = 0; i < kPatches; ++i) patches.push_back(at("P" + std::to_string(i), {0, 0.05f, 30.0f * i}));
    json arrows = json::array();
    for (int i = 0; i < 4; ++i) arrows.push_back(hidden(object("A" + std::to_string(i))));
    json hud = object(
        "Hud",
        json::array(
            {component("ChangeControls",
                       {{"accelrate", at::Pedal1}, {"accelrate1", at::Pedal2}, {"heliJoystick", at::Joystick}})}),
        json::array({hidden(object("Accelrate")), hidden(object("Accelrate1")), hidden(object("Joystick"))}));
    // The first truck's paint sits on children 3, 4 (two slots) and 5/1; the
    // second's on 17, 9, 9/2 and 10.
    json truck1 = model(at::Truck1, 6, [](int i) {
      // Child 4 has two slots on one renderer, and the paint under child 5 sits on its second
      // child, D1, so painting must handle both several slots and a nested part.
      const std::string name = "C" + std::to_string(i);
      if (i == 3) return painted(name, 1);
      if (i == 4) return painted(name, 2);
      if (i == 5) return object(name, json::array(), json::array({object("D0"), painted("D1", 1)}));
      return object(name);
    });
    // Eighteen children, so that index 17 exists. Child 9 is painted itself and also has a painted
    // third child, D2.
    json truck2 = model(at::Truck2, 18, [](int i) {
      const std::string name = "C" + std::to_string(i);
      if (i == 17 || i == 10) return painted(name, 1);
      if (i == 9) return painted(name, 1, json::array({object("D0"), object("D1"), painted("D2", 1)}));
      return object(name);
    });
    json heli = model(at::Heli, 4, [](int i) { return object("C" + std::to_string(i)); });
    json objects = json::array({
        object("Levels", json::array(), levels),
        truck1,
        hidden(object(at::Truck1Controls)),
        bin(at::Bin),
        hidden(object(at::Truck1Sign)),
        hidden(object("Truck1Sign2")),
        truck2,
        hidden(object(at::Truck2Controls)),
        bin(at::Bucket),
        hidden(object(at::Truck2Sign)),
        hidden(object("Truck2Sign2")),
        heli,
        hidden(object(at::HeliControls)),
        hidden(object(at::HeliLoadSign)),
        hidden(at(at::Container2, {5, 0, 5})),
        hidden(object(at::PickSign2)),
        hidden(object(at::DropSign2)),
        object("Spawn", json::array(), spawns),
        object("Patches", json::array(), patches),
        hidden(object(at::Congrats, json::array(), json::array({object("Text", json::array({component("Text")}))}))),
        object(at::MainCam),
        hidden(at(at::Garage, kYard)),
        at(at::Spot, kSpot),
        object("Arrows", json::array(), arrows),
        hud,
        at("HeliContainer", kContainer),
        at("ContainerDropZone", kDropZone),
        at("GarbageYard", kYard),
        instance,
    });
    return {{"objects", objects}};
  }
  // The fields of level n's script in careerScene(), for tests that change them.
  static json& fieldsOf(json& scene, int n) {
    // Walks to the first object, Levels, then to child n - 1 and its single component. n runs from
    // 1 to 10. The reference points into the caller's scene, so it lasts no longer than that
    // scene.
    return scene["objects"][0]["children"][n - 1]["components"][0]["fields"];
  }
  // The last object is the manager's prefab instance, and its single override holds the fields.
  static json& managerFields(json& scene) { return scene["objects"].back()["overrides"][0]["fields"]; }

  std::unique_ptr<Scene> read(const json& scene) const {
    const auto file = dir / "career.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it. The same file name is overwritten on each call.
    std::ofstream(file) << scene.dump(2);
    // Loads without running. A scene that a level refuses leaves here as a SceneError.
    return engine->loader().loadSceneFile(file, std::string(ids::scene::CareerMode), ids::build::CareerMode);
  }
  void makeEngine() {
    // Destroys the old engine before the new one is built. Assigning alone would build the new one
    // first and have both alive for a moment.
    engine.reset();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
  }
  // Loads the scene with level n chosen (and "CompletedLevels" stored, when
  // given) and runs until the level has started.
  void play(int n, const json& scene = careerScene(), int storedCompleted = -1) {
    makeEngine();
    // Preferences and the chosen level are set before runScene, so they are in place when the
    // scene's scripts start. The default of -1 stores nothing, which differs from storing 0.
    if (storedCompleted >= 0) engine->prefs().setInt(keys::CompletedLevels, storedCompleted);
    // Zero-based, while n counts from 1: level 3 is stored as 2.
    GameConstants::loadedLevel = n - 1;
    engine->runScene(read(scene));
    manager = find("CareerManager")->getComponent<CareerModeManager>();
    steps(2);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step(kLevelDt);
  }
  // Rounds to the nearest whole step. 0.6 s is 36 steps; without the added half, a quotient a hair
  // under 36 would be cut to 35.
  void seconds(double s) { steps(static_cast<int>(s / kLevelDt + 0.5)); }

  GameObject* find(const std::string& path) const {
    Scene* s = engine->activeScene();
    return s ? s->findPath(path) : nullptr;
  }
  // False for a path that names nothing, and also for an object that is switched on under an
  // inactive parent.
  bool active(const std::string& path) const {
    GameObject* g = find(path);
    return g && g->activeInHierarchy();
  }
  // T has to be the script class of level n, as in level<Level3>(3), since each level object
  // carries only its own script.
  template <class T>
  T* level(int n) const {
    return find("Levels/Level" + std::to_string(n))->getComponent<T>();
  }

  // The machinery: a bin or bucket emptied into the truck, one a frame.
  void load(int times = 1) {
    // A frame passes after each change, so the level sees the slider move load by load and not in
    // one jump.
    auto* change = find(at::TrashBar)->getComponent<ChangeSlider>();
    for (int i = 0; i < times; ++i) {
      change->change();
      steps(1);
    }
  }
  float sliderValue() const { return find(at::TrashBar)->getComponent<Slider>()->value; }
  // A job flag raised by the machinery, and a frame for the level to see it.
  void raise(bool& flag) {
    // Takes the flag by reference and sets it before the frame, so the level sees it in that same
    // step. Nothing here lowers it again.
    flag = true;
    steps(1);
  }
  void sweepAll() {
    // Switches off the patch objects and leaves the sweep counter alone; sweptCount() does the
    // reverse.
    for (int i = 0; i < kPatches; ++i) find("Patches/P" + std::to_string(i))->setActive(false);
    steps(1);
  }
  void sweptCount(int n) {
    DustyPlaneCollision::counter = n;
    steps(1);
  }
  // The congratulation dialog's OK button.
  void pressOk(int n) {
    // A failed ASSERT returns from this helper only, so the message is not sent but the calling
    // test goes on.
    ASSERT_TRUE(active(at::Congrats)) << "no dialog to close";
    find("Levels/Level" + std::to_string(n))->sendMessage("PressOk");
    steps(1);
  }
  // Closes the dialog when it is up (play scripts that do not look).
  void okIfShown(int n) {
    // One frame passes whether or not the dialog was up, so a play script keeps the same timing
    // either way.
    if (active(at::Congrats)) find("Levels/Level" + std::to_string(n))->sendMessage("PressOk");
    steps(1);
  }
  void stageChange() { seconds(0.6); }  // a stage's end and the next vehicle
  std::string congratsText() const { return find(at::CongratsText)->getComponent<Text>()->text; }
  Vec3 position(const std::string& path) const { return find(path)->position(); }
  static int logged(std::string_view line) {
    int n = 0;
    // Counts lines whose whole text equals the argument; a line that merely contains it adds
    // nothing.
    for (const LogLine& l : Log::lines()) n += l.text == line;
    return n;
  }
  // Gives -1 when nothing has been stored, so a test can tell that from a stored 0.
  int completed() const { return engine->prefs().getInt(keys::CompletedLevels, -1); }
};

}  // namespace dc::test
