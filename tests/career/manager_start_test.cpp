// The career scene's start: which level opens, what is reset, and what the
// loader refuses.
#include <string>

#include "career/manager_fixture.h"
#include "platform/core/registration.h"

namespace dc::test {
namespace {

// On a level object: what the game state says when the level comes up.
class LevelStartProbe : public Component {
 public:
  bool sawTaskDone = true, sawCrashed = true, sawDump = true;
  void onEnable() override {
    sawTaskDone = CareerModeManager::TaskDone();
    sawCrashed = GameConstants::crashed;
    sawDump = GameConstants::isDrumDroped;
  }
};
DC_REGISTER(LevelStartProbe, c) { c.field("sawTaskDone", &LevelStartProbe::sawTaskDone); }

TEST_F(CareerRun, StartOpensTheChosenLevelWithTheGameRunningAndTheBannerHidden) {
  GameConstants::loadedLevel = 3;
  GameConstants::MainMenuAdd = false;
  load();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(active("Levels/Level" + std::to_string(i)), i == 4) << "Level" << i;
  EXPECT_EQ(engine->timeScale(), 1);
  EXPECT_TRUE(GameConstants::MainMenuAdd);
  EXPECT_EQ(logged("HIDE BANNER CAREER MODE"), 1);
  EXPECT_EQ(logged("Hide Smart Banner Ad"), 1);
  // Everything of the HUD but the pause button, the bar and the strip waits.
  EXPECT_TRUE(active("CareerManager/Canvas/PauseButton"));
  EXPECT_TRUE(active("CareerManager/Canvas/TrashBar"));
  for (const char* hidden :
       {"PausePanel", "LevelCompletePanel", "LevelFailedPanel", "PickBucketDialogue", "DumpGarbageDialogue",
        "PickContainerDialogue", "DumpContainerDialogue", "CleanDirtyRoadsDialogue"})
    EXPECT_FALSE(active(std::string("CareerManager/Canvas/") + hidden)) << hidden;
}

// The job flags outlive scenes: a dump or a crash from free mode or from an
// earlier attempt must not finish or fail a stage of the new one.
TEST_F(CareerRun, StartClearsTheJobFlagsLeftFromEarlierScenesBeforeTheLevelComesUp) {
  GameConstants::loadedLevel = 0;
  CareerModeManager::TaskDone() = true;
  GameConstants::isDrumDroped = GameConstants::isBucketDroped = true;
  GameConstants::isContainerPicked = GameConstants::isContainerDroped = true;
  GameConstants::crashed = true;
  auto scene = careerScene();
  scene["objects"][1]["children"][0]["components"].push_back(component("LevelStartProbe"));
  load(scene);
  EXPECT_FALSE(CareerTask::done);
  EXPECT_FALSE(GameConstants::isDrumDroped);
  EXPECT_FALSE(GameConstants::isBucketDroped);
  EXPECT_FALSE(GameConstants::isContainerPicked);
  EXPECT_FALSE(GameConstants::isContainerDroped);
  EXPECT_FALSE(GameConstants::crashed);
  auto* probe = find("Levels/Level1")->getComponent<LevelStartProbe>();
  ASSERT_TRUE(probe);
  EXPECT_FALSE(probe->sawTaskDone);
  EXPECT_FALSE(probe->sawCrashed);
  EXPECT_FALSE(probe->sawDump);
}

TEST_F(CareerRun, ALoadedLevelOutsideTheCareerOpensLevelOne) {
  for (int level : {-1, 10, 42}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    GameConstants::loadedLevel = level;
    load();
    EXPECT_TRUE(active("Levels/Level1"));
    EXPECT_EQ(GameConstants::loadedLevel, 0);
    EXPECT_EQ(
        logged("CareerModeManager: loadedLevel " + std::to_string(level) + " is not a career level, opening level 1"),
        1);
  }
}

// What the manager needs of its scene is refused at load, naming the file,
// the manager's object and the field.
TEST_F(CareerRun, TheLoaderRefusesAManagerTheSceneDoesNotEquip) {
  using nlohmann::json;
  struct Case {
    const char* what;
    int loadedLevel;
    void (*edit)(json& fields);
    const char* field;
  } cases[] = {
      {"no level at loadedLevel", 4,
       [](json& f) {
         f["Levels"] = json::array({"Levels/Level1", "Levels/Level2"});
       },
       "Levels"},
      {"an empty level slot", 1, [](json& f) { f["Levels"][1] = nullptr; }, "Levels"},
      {"no level 1 for an out-of-range choice", 12, [](json& f) { f["Levels"] = json::array(); }, "Levels"},
      {"a truck without its controls", 0, [](json& f) { f["truck1Objects"] = json::array({"Truck1"}); },
       "truck1Objects"},
      {"no second truck", 0, [](json& f) { f["truck2Objects"] = json::array(); }, "truck2Objects"},
      {"a helicopter without its body child", 0,
       [](json& f) {
         f["heliObjects"] = json::array({"Truck1", "HeliControls"});
       },
       "heliObjects"},
      {"no pause panel", 0, [](json& f) { f["pausePanel"] = nullptr; }, "pausePanel"},
      {"no level-complete panel", 0, [](json& f) { f["levelCompletePanel"] = nullptr; }, "levelCompletePanel"},
      {"no level-failed panel", 0, [](json& f) { f["levelFailedPanel"] = nullptr; }, "levelFailedPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameConstants::loadedLevel = c.loadedLevel;
    json scene = careerScene();
    c.edit(managerFields(scene));
    engine = makeEngine();
    try {
      read(scene);
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(e.file.find("career.json"), std::string::npos) << e.file;
      EXPECT_EQ(e.where, "/objects/8/prefab -> prefabs/CareerManager.json:/components/0");
      EXPECT_NE(e.why.find(c.field), std::string::npos) << e.why;
    }
  }
}

}  // namespace
}  // namespace dc::test
