// The proving ground's diagnostics pad from the real assets: the probe riding
// under the driven vehicle reads the surface below it on the pad's sign and
// logs only changes, the corner lamp keeps turned to the vehicle, the sign's
// clearance is the gantry's, and the beacon and the map mark the pad.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "navigation/objective_beacon.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/minimap_compass.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "world/clamp_test.h"
#include "world/plainer_detection.h"

namespace dc::test {
namespace {

class ProvingGround {
 public:
  explicit ProvingGround(int vehicle) {
    GameConstants::resetToInitialValues();
    GameConstants::vehicle = vehicle;
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    if (auto err = engine_->loadSceneNow(ids::scene::ProvingGround)) ADD_FAILURE() << err->what();
    step(0.1);
  }
  ~ProvingGround() {
    engine_.reset();
    GameConstants::resetToInitialValues();
  }
  GameObject* find(const std::string& path) const { return engine_->activeScene()->findPath(path); }
  void step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine_->step(1.0 / 60);
  }
  // Puts the vehicle at rest, `at` (x, z) on the ground, facing +z.
  void place(GameObject* vehicle, float x, float z) {
    vehicle->getComponent<Rigidbody>()->teleport(Vec3(x, 0.65f, z), Quat(1, 0, 0, 0));
    step(0.5);
  }
  std::string reading() const { return find("TestPad/Gantry/Sign/Reading")->getComponent<TextMesh3D>()->text; }

 private:
  std::unique_ptr<Engine> engine_;
};

TEST(DiagnosticsPad, TheProbeUnderTheVehicleReadsTheSurfaceAndLogsOnlyChanges) {
  struct Case {
    int vehicle;
    const char* name;
  } cases[] = {{0, "DrumTruck"}, {4, "CarTruck"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProvingGround g(c.vehicle);
    GameObject* vehicle = g.find(std::string("Vehicles/") + c.name);
    ASSERT_TRUE(vehicle->activeInHierarchy());
    EXPECT_EQ(g.reading(), "Below: Ground");
    EXPECT_EQ(Log::count("Hit object: "), 1);
    g.step(1);  // standing still: nothing new to tell
    EXPECT_EQ(Log::count("Hit object: "), 1);

    g.place(vehicle, 0, 60);
    EXPECT_EQ(g.reading(), "Below: Pad");
    EXPECT_EQ(Log::count("Hit object: Pad"), 1);
    g.step(1);
    EXPECT_EQ(Log::count("Hit object: "), 2);

    // The lamp on the pad's corner post turns to face the vehicle wherever it goes.
    for (Vec3 at : {Vec3(0, 0, 60), Vec3(-20, 0, 40)}) {
      g.place(vehicle, at.x, at.z);
      const GameObject* head = g.find("TestPad/Spotter/Head");
      Vec3 toVehicle = vehicle->position() - head->position();
      toVehicle.y = 0;
      Vec3 facing = head->forward();
      facing.y = 0;
      EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toVehicle)), 0.999f) << at.x << ", " << at.z;
    }
    EXPECT_EQ(g.reading(), "Below: Ground");
  }
}

// What the sign says of the gantry's clearance is the held value, and it is
// the height under the beam that a vehicle passes.
TEST(DiagnosticsPad, TheSignsClearanceIsTheGantrys) {
  ProvingGround g(0);
  const auto* clamp = g.find("TestPad/Gantry/Sign/Clearance")->getComponent<ClampTest>();
  ASSERT_TRUE(clamp);
  const auto* beam = g.find("TestPad/Gantry/Beam")->getComponent<Renderer>();
  const float underside = beam->meshCenter.y - beam->meshSize.y / 2;
  EXPECT_NEAR(underside, clamp->clampVal, 0.01f);
  const std::string text = g.find("TestPad/Gantry/Sign/Clearance")->getComponent<TextMesh3D>()->text;
  EXPECT_EQ(text, "Clearance " + std::to_string(static_cast<int>(clamp->clampVal)) + " m");
}

TEST(DiagnosticsPad, TheBeaconAndTheMapMarkThePadForEveryVehicle) {
  for (int vehicle : {0, 2, 5}) {
    SCOPED_TRACE(vehicle);
    ProvingGround g(vehicle);
    auto* beacon = g.find("PadBeacon")->getComponent<ObjectiveBeacon>();
    EXPECT_TRUE(beacon->standing());
    EXPECT_EQ(beacon->target.get(), g.find("TestPad"));
    auto* compass = g.find("Minimap")->getComponent<MinimapCompass>();
    EXPECT_EQ(compass->objective.get(), g.find("TestPad"));
    EXPECT_EQ(beacon->viewer.get(), compass->target.get());
    EXPECT_TRUE(beacon->pillarShown());  // the vehicle starts 60 m off
  }
}

}  // namespace
}  // namespace dc::test
