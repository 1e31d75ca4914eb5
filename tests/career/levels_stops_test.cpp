// The places each level sends the player, in visiting order.
#include <string>
#include <vector>

#include "career/level_stops.h"
#include "career/levels_fixture.h"

namespace dc::test {
namespace {

// "kind/vehicle" per stop, joined by spaces.
std::string shape(const std::vector<LevelStop>& stops) {
  std::string s;
  for (const LevelStop& stop : stops)
    s += (s.empty() ? "" : " ") + std::string(levelStopKindName(stop.kind)) + "/" + std::to_string(stop.vehicle);
  return s;
}

std::string patches() {
  std::string s;
  for (int i = 0; i < kPatches; ++i) s += " patch/1";
  return s;
}

class LevelStops : public LevelRun {
 protected:
  void SetUp() override {
    LevelRun::SetUp();
    makeEngine();
    engine->runScene(read(careerScene()));
  }
  std::vector<LevelStop> stopsOf(int n) const { return levelStops(*find("Levels/Level" + std::to_string(n))); }
};

TEST_F(LevelStops, EachLevelInVisitingOrder) {
  const std::string heli = " start/2 container/2 drop zone/2";
  const std::pair<int, std::string> table[] = {
      {1, "start/0 bin/0 yard/0"},
      {2, "start/1" + patches()},
      {3, "start/0 bin/0 bin/0 bin/0 bin/0"},
      {4, "start/1" + patches() + " bucket/1 bucket/1 bucket/1 bucket/1"},
      {5, "start/0 bin/0 bin/0 yard/0"},
      {6, "start/1" + patches() + " bucket/1 bucket/1 yard/1"},
      {7, "start/2 container/2 drop zone/2 container/2 drop zone/2"},
      {8, "start/0 bin/0 bin/0 yard/0" + heli},
      {9, "start/1 bucket/1 bucket/1" + patches() + " yard/1" + heli},
      {10, "start/0 bin/0 bin/0 yard/0 start/1 bucket/1 bucket/1" + patches() + " yard/1" + heli},
  };
  for (const auto& [level, expected] : table) EXPECT_EQ(shape(stopsOf(level)), expected) << "Level" << level;
}

TEST_F(LevelStops, PositionsComeFromTheLevelAndTheScene) {
  const std::vector<LevelStop> s = stopsOf(10);
  ASSERT_EQ(s.size(), 11u + kPatches);
  EXPECT_EQ(s[0].position, kTruck1Pos);
  EXPECT_EQ(s[0].object, "");
  for (int k = 0; k < 2; ++k) EXPECT_EQ(s[1 + k].position, spawnPosition(k));
  EXPECT_EQ(s[1].object, "Spawn/S0");
  EXPECT_EQ(s[3].position, kYard);
  EXPECT_EQ(s[4].position, kTruck2Pos);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(s[5 + k].position, spawnPosition(2 + k));
  EXPECT_EQ(s[7].object, "Patches/P0");
  EXPECT_EQ(s[9 + kPatches].position, kContainer);
  EXPECT_EQ(s[10 + kPatches].position, kDropZone);

  // Level 7's second container waits where the level places it.
  const std::vector<LevelStop> heli = stopsOf(7);
  EXPECT_EQ(heli[3].position, kSpot);
  EXPECT_EQ(heli[3].object, at::Container2);
}

// Level 1 at the manager's second place is the second truck's stage.
TEST_F(LevelStops, Level1AtALaterPlaceGivesThatStage) {
  json scene = careerScene();
  managerFields(scene)["Levels"][1] = "Levels/Level1";
  engine->runScene(read(scene));
  EXPECT_EQ(shape(stopsOf(1)), "start/1 bucket/1 yard/1");
  EXPECT_EQ(stopsOf(1)[1].position, spawnPosition(1));
}

// Every helicopter level of a town holds its own container and drop zone:
// the level's own are its stops, not the first in the scene; level 7's
// second drop is the zone it shows at the second pick-up.
TEST_F(LevelStops, AHelicopterLevelsOwnContainerAndDropZoneComeFirst) {
  const Vec3 container{60, 0, 70}, zone{-300, 0, 310}, zone2{-300, 0, 350};
  json scene = careerScene();
  scene["objects"][0]["children"][1]["children"] =
      json::array({at("HeliContainer", {1, 0, 1}), at("ContainerDropZone", {2, 0, 2})});  // level 2's
  json& level8 = scene["objects"][0]["children"][7];
  level8["children"] = json::array({at("HeliContainer", container), at("ContainerDropZone", zone)});
  json& level7 = scene["objects"][0]["children"][6];
  level7["children"] = json::array({at("ContainerDropZone", zone), at("Zone2", zone2)});
  level7["children"][1]["children"] = json::array({at("ContainerDropZone", {})});
  fieldsOf(scene, 7)["heliObjects"][4] = "Levels/Level7/Zone2";
  engine->runScene(read(scene));

  const std::vector<LevelStop> heli = stopsOf(8);
  ASSERT_EQ(heli.size(), 7u);
  EXPECT_EQ(heli[5].position, container);
  EXPECT_EQ(heli[6].position, zone);
  const std::vector<LevelStop> two = stopsOf(7);
  ASSERT_EQ(two.size(), 5u);
  EXPECT_EQ(two[2].position, zone);
  EXPECT_EQ(two[4].position, zone2);
  EXPECT_EQ(two[4].object, "Levels/Level7/Zone2/ContainerDropZone");
}

TEST_F(LevelStops, NoneForAnObjectWithoutALevel) { EXPECT_TRUE(levelStops(*find(at::MainCam)).empty()); }

}  // namespace
}  // namespace dc::test
