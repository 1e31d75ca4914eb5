// A value outside a field's limits is refused by every writer that goes
// through the registry, each naming the field: `--set` (exit 2, before the
// run), a scene file, a prefab file and a prefab override (the file and the
// JSON path). Values at the limits run and keep the state finite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/scene/scene_loader.h"
#include "state/game_constants.h"

namespace dc {
namespace {

namespace fs = std::filesystem;

struct Bad {
  const char* cls;
  const char* field;
  const char* value;  // JSON
  const char* says;   // a part of the reason
};
// One or two fields of each limited class, numbers, vectors, lists and
// records among them, and a field a class has from its base.
const Bad kBad[] = {
    {"Rigidbody", "mass", "-1", "expected a number from 0.001 to 1000000, got -1"},
    {"Rigidbody", "mass", "0", "from 0.001"},
    {"Rigidbody", "centerOfMass", "[0, 1e30, 0]", "[1]: expected a number from -10000 to 10000, got 1e+30"},
    {"Rigidbody", "drag", "-0.5", "got -0.5"},
    {"BoxCollider", "size", "[1, -1, 1]", "[1]: expected a number from 0 to 10000"},
    {"BoxCollider", "center", "[20000, 0, 0]", "[0]: expected a number from -10000"},
    {"SphereCollider", "radius", "1e5", "from 0 to 10000"},
    {"CapsuleCollider", "direction", "3", "expected an integer from 0 to 2, got 3"},
    {"HingeJoint", "maxLimit", "720", "from -360 to 360"},
    {"WheelCollider", "radius", "1e30", "from 0.001 to 10000, got 1e+30"},
    {"WheelCollider", "suspensionDistance", "0", "from 0.001"},
    {"WheelCollider", "suspensionSpring", R"({"spring": -5})", "spring: expected a number from 0"},
    {"WheelCollider", "forwardFriction", R"({"stiffness": 1e9})", "stiffness: expected a number from 0 to 100"},
    {"VehicleController", "maxMotorTorque", "1e30", "got 1e+30"},
    {"CarController", "gearRatios", "[3.5, -1]", "[1]: expected a number from 0 to 100"},
    {"HelicopterController", "hoverEngineForce", "0", "from 1"},
    {"WaypointMover", "acceleration", "0", "above 0"},
    {"TrafficLightManager", "greenPhase", "-1", "above 0"},
};

std::string setArg(const Bad& b) { return std::string(b.cls) + "." + b.field + "=" + b.value; }

struct FieldLimits : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dc_limits_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "prefabs");
    write("assets.json", "{}");
    GameConstants::resetToInitialValues();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return cli::main(args, out, err);
  }
  // The error loading `scene` gives; fails the test when it loads.
  SceneError loadError(const std::string& scene) const {
    const fs::path file = write("scene.json", scene);
    const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
    SceneLoader loader(dir, &assets);
    try {
      loader.loadSceneFile(file, "Test", 0);
    } catch (const SceneError& e) {
      return e;
    }
    ADD_FAILURE() << "loaded: " << scene;
    return SceneError("", "", "");
  }
};

TEST_F(FieldLimits, SetRefusesEachBeforeTheRunNamingTheOptionAndTheField) {
  const fs::path state = dir / "state.json";
  for (const Bad& b : kBad) {
    SCOPED_TRACE(setArg(b));
    EXPECT_EQ(run({"run", "--set", setArg(b), "--prefs", (dir / "prefs.json").string(), "--state", state.string()}),
              cli::kBadInput);
    EXPECT_NE(err.str().find("--set " + std::string(b.cls) + "." + b.field + "="), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(b.says), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(state)) << "the run started";
  }
}

TEST_F(FieldLimits, ScenesPrefabsAndOverridesRefuseEachAtTheFieldsPath) {
  for (const Bad& b : kBad) {
    SCOPED_TRACE(setArg(b));
    const std::string component = std::string(R"({"type": ")") + b.cls + "\"";
    const std::string fields = std::string(R"("fields": {")") + b.field + "\": " + b.value + "}";
    const std::string fieldPath = std::string("/fields/") + b.field;

    SceneError e = loadError(R"({"objects": [{"name": "A", "components": [)" + component + ", " + fields + "}]}]}");
    EXPECT_EQ(e.file, (dir / "scene.json").string());
    EXPECT_EQ(e.where, "/objects/0/components/0" + fieldPath);
    EXPECT_NE(e.why.find(b.says), std::string::npos) << e.what();

    write("prefabs/Thing.json", R"({"name": "Thing", "components": [)" + component + ", " + fields + "}]}");
    e = loadError(R"({"objects": [{"prefab": "Thing"}]})");
    EXPECT_EQ(e.where, "/objects/0/prefab -> prefabs/Thing.json:/components/0" + fieldPath);
    EXPECT_NE(e.why.find(b.says), std::string::npos) << e.what();

    write("prefabs/Thing.json", R"({"name": "Thing", "components": [)" + component + "}]}");
    e = loadError(R"({"objects": [{"prefab": "Thing", "overrides": [{"component": ")" + std::string(b.cls) + "\", " +
                  fields + "}]}]}");
    EXPECT_EQ(e.where, "/objects/0/overrides/0" + fieldPath);
    EXPECT_NE(e.why.find(b.says), std::string::npos) << e.what();
  }
}

// The three values that broke runs: a negative mass sent the helicopter
// down past -1e35 m, a wheel of radius 1e30 gave wheels no finite pose, a
// far centre of mass gave the city's traffic cars no finite velocity. Each is
// refused; the value at the limit runs, and nothing in its state is null.
TEST_F(FieldLimits, TheValuesThatBrokeRunsAreRefusedAndTheLimitsRunFinite) {
  struct Case {
    std::vector<std::string> scene;
    std::string bad, atLimit;
  } cases[] = {
      {{"--scene", "ProvingGround", "--set", "GameConstants.vehicle=2"}, "Rigidbody.mass=-1", "Rigidbody.mass=0.001"},
      {{"--scene", "ProvingGround"}, "WheelCollider.radius=1e30", "WheelCollider.radius=10000"},
      {{"--scene", "FreeMode"},
       "Rigidbody.centerOfMass=[1e30, 1e30, 1e30]",
       "Rigidbody.centerOfMass=[10000, 10000, 10000]"},
  };
  const fs::path state = dir / "state.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    auto args = [&](const std::string& set) {
      fs::remove_all(dir / "prefs.json");
      fs::remove_all(dir / "prefs.json.bak");
      GameConstants::resetToInitialValues();
      std::vector<std::string> a = {"run",     "--seconds",    "10",    "--prefs", (dir / "prefs.json").string(),
                                    "--state", state.string(), "--set", set};
      a.insert(a.end(), c.scene.begin(), c.scene.end());
      return a;
    };
    EXPECT_EQ(run(args(c.bad)), cli::kBadInput);
    EXPECT_NE(err.str().find("--set " + c.bad + ": "), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(state));

    ASSERT_EQ(run(args(c.atLimit)), cli::kDone) << err.str();
    std::ifstream in(state);
    Json j = Json::parse(in);
    j.erase("statics");  // where a shared reference nobody holds is null
    EXPECT_EQ(j.dump().find("null"), std::string::npos) << "a number in the state is not finite";
    EXPECT_EQ(out.str().find("not finite"), std::string::npos) << out.str();
    fs::remove(state);
  }
}

}  // namespace
}  // namespace dc
