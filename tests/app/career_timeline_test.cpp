// examples/career-level1.json through the built `dustcart run`: from a first
// launch through the menus into career level 1, where the drum truck drives
// to its first drum with the HUD's pedals and lifts it with the job buttons.
// The run is stopped once just after the level starts and once at the end of
// the timeline, and read back from the log and the state dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Played {
  std::string log;
  Json state;

  const Json& object(const std::string& path) const {
    for (const Json& o : state["objects"])
      if (o["path"] == path) return o;
    ADD_FAILURE() << "no object " << path << " in the state dump";
    static const Json none = Json::object();
    return none;
  }
  bool active(const std::string& path) const { return object(path).value("active", false); }
  float x(const std::string& path, int axis) const { return object(path)["position"].at(axis).get<float>(); }
  bool logged(const std::string& line) const { return log.find(line) != std::string::npos; }
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One run of the example from a fresh prefs file, for `seconds` simulated seconds.
Played play(const fs::path& dir, double seconds) {
  const fs::path timeline = fs::path(DUSTCART_ASSETS_DIR).parent_path() / "examples" / "career-level1.json";
  const fs::path prefs = dir / "prefs.json", state = dir / "state.json", log = dir / "log.txt";
  fs::remove(prefs);
  fs::remove(fs::path(prefs.string() + ".bak"));
  const std::string cmd = std::string(DUSTCART_BINARY) + " run --input " + timeline.string() + " --seconds " +
                          std::to_string(seconds) + " --prefs " + prefs.string() + " --state " + state.string() +
                          " > " + log.string() + " 2>&1";
  Played r;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  r.log = slurp(log);
  r.state = Json::parse(slurp(state), nullptr, false);
  EXPECT_TRUE(r.state.is_object()) << "no state dump from " << cmd << "\n" << r.log;
  return r;
}

constexpr const char* kTruck = "Vehicles/DrumTruck";
constexpr const char* kHud = "Vehicles/DrumTruck/Hud/Canvas/";
constexpr const char* kLift = "Vehicles/DrumTruck/JobHud/LiftControls";

class CareerTimeline : public ::testing::Test {
 protected:
  static inline Played start, end;

  // Just after the career scene's first frame (18.03 s), and the whole timeline.
  static void SetUpTestSuite() {
    const fs::path dir = fs::temp_directory_path() / ("dc_career_timeline_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    start = play(dir, 19);
    end = play(dir, 46);
    fs::remove_all(dir);
  }
};

TEST_F(CareerTimeline, EveryTapLandsAndTheLogRepeats) {
  // The runner logs every event it could not deliver ("timeline: tap ...: no such active object").
  EXPECT_FALSE(end.logged("\ttimeline: ")) << end.log;
  // The shorter run's log is the start of the longer one, line for line.
  ASSERT_FALSE(start.log.empty());
  EXPECT_EQ(end.log.compare(0, start.log.size(), start.log), 0) << start.log;
}

TEST_F(CareerTimeline, LevelOneStartsWithThePaintedTruckAndItsArrows) {
  EXPECT_EQ(start.state["scene"]["index"], 5);
  EXPECT_EQ(start.state["state"]["gameMode"], "Career");
  EXPECT_EQ(start.state["state"]["loadedLevel"], 0);
  EXPECT_EQ(start.state["prefs"]["ints"]["userConsent"], 1);
  EXPECT_TRUE(start.logged("\tObjective1 Running ...\n")) << start.log;

  // At the level's start point for the first truck, still on it.
  for (int axis : {0, 2}) EXPECT_NEAR(start.x(kTruck, axis), start.x("Sites/Level1/Truck1Start", axis), 0.5) << axis;
  EXPECT_TRUE(start.active(kTruck));
  EXPECT_FALSE(start.active("Vehicles/BucketTruck"));

  // The vehicle panel's arrow switched to the second paint.
  EXPECT_EQ(start.state["state"]["texture"], 1);
  for (const char* part : {"/Body", "/Cab", "/Lifter/Arms"})
    for (const Json& m : start.object(std::string(kTruck) + part)["materials"]) EXPECT_EQ(m, "truck1_paint1") << part;

  // The arrow control set: arrows and pedals, no wheel, no tilt brake.
  EXPECT_EQ(start.state["state"]["controls"], "Arrow");
  for (const char* shown : {"LeftArrow", "RightArrow", "Accelerator", "Brake"})
    EXPECT_TRUE(start.active(std::string(kHud) + shown)) << shown;
  for (const char* hidden : {"Steering", "TiltBrake"}) EXPECT_FALSE(start.active(std::string(kHud) + hidden)) << hidden;
  for (const char* button : {"/PickUpButton", "/DropButton"})
    EXPECT_FALSE(start.active(std::string(kLift) + button)) << button;
  EXPECT_EQ(start.object("CareerManager/Canvas/TrashBar")["value"], 0.0);
}

TEST_F(CareerTimeline, TheTruckLiftsTheDrumAndIsHandedBack) {
  // Stopped in its lane just short of the drum, on the same avenue.
  EXPECT_NEAR(end.x(kTruck, 0), end.x("Sites/Level1/Truck1Start", 0), 0.5);
  const float short_of_drum = end.x("Levels/Level1/SpawnPoints/0", 2) - end.x(kTruck, 2);
  EXPECT_GT(short_of_drum, 0);
  EXPECT_LT(short_of_drum, 12);
  const Json& v = end.object(kTruck)["velocity"];
  EXPECT_LT(std::hypot(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()), 0.1f);

  // One drum of two: the slider at half, the drum gone from the kerb.
  EXPECT_EQ(end.object("CareerManager/Canvas/TrashBar")["value"], 0.5);
  EXPECT_FALSE(end.active("Jobs/Drum"));
  EXPECT_TRUE(end.logged("\tShowDumpGarbageDialogue.....\n")) << end.log;
  EXPECT_TRUE(end.active("Levels/Level1/Arrows/1"));
  EXPECT_FALSE(end.active("Levels/Level1/Arrows/0"));
  EXPECT_FALSE(end.logged("Objective1 Completed")) << end.log;
  EXPECT_EQ(end.state["prefs"]["ints"]["CompletedLevels"], 0);

  // Handed back: the drive controls and the follow camera again, no lift button.
  EXPECT_TRUE(end.active(std::string(kHud) + "Accelerator"));
  for (const char* button : {"/PickUpButton", "/DropButton"})
    EXPECT_FALSE(end.active(std::string(kLift) + button)) << button;
  EXPECT_TRUE(end.active("Vehicles/DrumTruck/Cameras/FollowCamera"));
  EXPECT_FALSE(end.active("Vehicles/DrumTruck/Cameras/GarbageCamera"));
}

}  // namespace
