// Each level's start: the vehicle it brings out, placed and painted, its
// control sets, the game state it writes, the first bin and dialogues.
#include <optional>
#include <vector>

#include "career/levels_fixture.h"

namespace dc::test {
namespace {

// Marks the game state that a level's start must not write. The table test sets the divider and
// the selected level to this value before play, so a row that expects it back proves the level
// left the field alone, while any other expected number proves the level wrote it. The remaining
// tests cover starts that the table's single paint, plain scene and usual level order cannot show.
constexpr int kUntouched = 42;  // game state a level must leave alone

struct Start {
  int level;
  int vehicle;
  int divider;        // kUntouched: not written
  int selectedLevel;  // kUntouched: not written
  // Also gives the control set's path, by adding "Controls", so it has to be a name for which that
  // path exists in the scene.
  const char* root;
  std::optional<Vec3> position;  // none: where the scene put it
  const char* bin;               // "" none
  bool binShown;
  // Whether each truck must carry paint 1 after the start, and whether the garage is shown. An
  // unpainted truck must keep the scene's own materials.
  bool truck1Painted, truck2Painted, garage;
  std::vector<std::string> dialogues;
  std::vector<const char*> controls;
};

class LevelStart : public LevelRun, public ::testing::WithParamInterface<Start> {};

TEST_P(LevelStart, BringsOutTheVehicleAndTheFirstJob) {
  const Start& s = GetParam();
  GameConstants::texture = 1;
  GameConstants::divider = kUntouched;
  GameConstants::selectedLevel = kUntouched;
  play(s.level);

  EXPECT_EQ(GameConstants::vehicle, s.vehicle);
  EXPECT_EQ(GameConstants::divider, static_cast<float>(s.divider));
  EXPECT_EQ(GameConstants::selectedLevel, s.selectedLevel);
  EXPECT_TRUE(active(s.root));
  EXPECT_TRUE(active(std::string(s.root) + "Controls"));
  if (s.position) EXPECT_EQ(position(s.root), *s.position);
  if (*s.bin) {
    EXPECT_EQ(position(s.bin), spawnPosition(0));
    // The place is checked for a hidden bucket too: levels 4 and 6 put it at the first spawn
    // position long before the fifth patch shows it.
    EXPECT_EQ(active(s.bin), s.binShown);
  }
  EXPECT_FALSE(active(at::MainCam));
  EXPECT_EQ(active(at::Garage), s.garage);
  for (const std::string& d : s.dialogues) EXPECT_TRUE(active(d)) << d;
  for (const char* c : s.controls) EXPECT_TRUE(active(c)) << c;

  const auto material = [&](const std::string& part, std::size_t slot) {
    return find(part)->getComponent<Renderer>()->materials[slot];
  };
  const std::string t1 = s.truck1Painted ? kPaint1 : kScenePaint;
  // C4 has two material slots and both take the paint, so it is listed twice.
  for (const auto& [part, slot] : {std::pair{"Truck1/C3", 0}, {"Truck1/C5/D1", 0}, {"Truck1/C4", 0}, {"Truck1/C4", 1}})
    EXPECT_EQ(material(part, slot), t1) << part;
  // The second truck takes two different materials, a front one on C17 and a back one on the three
  // parts below.
  EXPECT_EQ(material("Truck2/C17", 0), s.truck2Painted ? "truck2_front1" : kScenePaint);
  for (const char* part : {"Truck2/C9", "Truck2/C9/D2", "Truck2/C10"})
    EXPECT_EQ(material(part, 0), s.truck2Painted ? "truck2_back1" : kScenePaint) << part;
}

// The pick-bucket dialogue announces the first truck's bins as well as the second truck's buckets.
const std::vector<std::string> kPickBin = {at::PickBucket};
const std::vector<std::string> kSweep = {at::CleanRoads, at::PickBucket};

// Levels 2 to 9 write their own number less one as the selected level, so level 6 writes 5; level
// 1 leaves it alone and level 10 writes 0. Levels 1 and 10 paint both trucks, level 7 neither, and
// the rest just the one they use.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelStart,
    ::testing::Values(
        Start{1,
              0,
              2,
              kUntouched,
              at::Truck1,
              kTruck1Pos,
              at::Bin,
              true,
              true,
              true,
              true,
              kPickBin,
              {at::Pedal1, at::Pedal2, at::Joystick}},
        Start{2, 1, 4, 1, at::Truck2, kTruck2Pos, "", false, false, true, false, {at::CleanRoads}, {at::Pedal2}},
        Start{3, 0, 4, 2, at::Truck1, kTruck1Pos, at::Bin, true, true, false, false, kPickBin, {at::Pedal1}},
        Start{4, 1, 4, 3, at::Truck2, kTruck2Pos, at::Bucket, false, false, true, false, kSweep, {at::Pedal2}},
        Start{5, 0, 2, 4, at::Truck1, kTruck1Pos, at::Bin, true, true, false, true, kPickBin, {at::Pedal1}},
        Start{6, 1, 2, 5, at::Truck2, kTruck2Pos, at::Bucket, false, false, true, true, kSweep, {at::Pedal2}},
        Start{7,
              2,
              kUntouched,
              6,
              at::Heli,
              std::nullopt,
              "",
              false,
              false,
              false,
              false,
              {at::PickContainer},
              {at::Joystick}},
        Start{8, 0, 2, 7, at::Truck1, kTruck1Pos, at::Bin, true, true, false, false, kPickBin, {at::Pedal1}},
        Start{9, 1, 2, 8, at::Truck2, kTruck2Pos, at::Bucket, true, false, true, false, kSweep, {at::Pedal2}},
        Start{10,
              0,
              4,
              0,
              at::Truck1,
              kTruck1Pos,
              at::Bin,
              true,
              true,
              true,
              false,
              kPickBin,
              {at::Pedal1, at::Pedal2, at::Joystick}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A paint outside 0 and 1 leaves both trucks as the scene made them.
TEST_F(LevelRun, AnUnknownPaintLeavesTheTrucksAsTheyAre) {
  // These two levels paint both trucks, so one start checks a part of each.
  for (int level : {1, 10}) {
    GameConstants::texture = 2;
    play(level);
    EXPECT_EQ(find("Truck1/C4")->getComponent<Renderer>()->materials[1], kScenePaint) << level;
    EXPECT_EQ(find("Truck2/C9/D2")->getComponent<Renderer>()->materials[0], kScenePaint) << level;
  }
}

TEST_F(LevelRun, Level9LogsTheSecondTrucksPaint) {
  for (int paint : {0, 1, 2}) {
    Log::clear();
    GameConstants::texture = paint;
    play(9);
    // The first line is logged for any paint, the numbered ones just for the paint they belong to,
    // so paint 2 gives the first line alone.
    EXPECT_EQ(logged("Texture2 called ......"), 1);
    EXPECT_EQ(logged("Texture2 change called......000"), paint == 0 ? 1 : 0);
    EXPECT_EQ(logged("Texture2 change called......111"), paint == 1 ? 1 : 0);
  }
}

// Level 2 turns the truck square to the world; the others keep the scene's heading.
TEST_F(LevelRun, Level2StartsTheTruckUnturned) {
  json scene = careerScene();
  // Turns the second truck by 90 degrees in the scene, so that a level that kept the heading would
  // fail.
  scene["objects"][6]["rotation"] = {0, 90, 0};
  play(2, scene);
  const Quat q = find(at::Truck2)->rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. No turn gives
  // 1; the scene's 90 degrees would give about 0.71.
  EXPECT_NEAR(std::abs(q.w), 1, 1e-6);
}

// Level 1 placed at the manager's second or third entry enters that stage.
TEST_F(LevelRun, Level1StartedAtALaterStageEntersIt) {
  json scene = careerScene();
  // The list counts from 0, so entry 1 is what play(2) starts, and entry 2 is for play(3) below.
  managerFields(scene)["Levels"][1] = "Levels/Level1";
  managerFields(scene)["Levels"][2] = "Levels/Level1";
  play(2, scene);
  EXPECT_EQ(level<Level1>(1)->objective, 1);
  EXPECT_EQ(GameConstants::vehicle, 1);
  EXPECT_TRUE(active(at::Truck2));
  EXPECT_FALSE(active(at::Truck1));
  EXPECT_EQ(position(at::Bucket), spawnPosition(1));
  // One of this stage's two steps of the slider is already credited at the start.
  EXPECT_EQ(sliderValue(), 0.5f);

  play(3, scene);
  EXPECT_EQ(level<Level1>(1)->objective, 2);
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_TRUE(active(at::Heli));
  EXPECT_FALSE(active(at::HeliLoadSign));
  EXPECT_TRUE(active(at::PickContainer));
}

}  // namespace
}  // namespace dc::test
