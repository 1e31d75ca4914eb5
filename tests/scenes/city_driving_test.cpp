// A real drum truck in the career city: put down on a junction, a road and a
// bridge it rests on the slab with every wheel on it; driven straight down a
// street through its input component it keeps going, clear of everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "city_scene.h"
#include "controls/vehicle_touch_input.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

// The career scene with a drum truck added at a pose, running in an engine.
class TruckInCity {
 public:
  TruckInCity(Vec3 at, float heading) {
    GameConstants::resetToInitialValues();
    Log::clear();
    nlohmann::json scene;
    std::ifstream(kAssets / "scenes/career_mode.json") >> scene;
    scene["objects"].push_back(
        {{"prefab", "DrumTruck"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, heading, 0}}});
    file_ = std::filesystem::temp_directory_path() / ("dc_city_truck_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file_) << scene.dump();
    EngineConfig c;
    c.assetsDir = kAssets;
    engine_ = std::make_unique<Engine>(c);
    engine_->runScene(engine_->loader().loadSceneFile(file_, "CareerMode", 5));
    truck = engine_->activeScene()->findPath("DrumTruck");
    input = truck->getComponent<VehicleTouchInput>();
    controller = truck->getComponent<VehicleController>();
  }
  ~TruckInCity() {
    engine_.reset();
    std::filesystem::remove(file_);
    GameConstants::resetToInitialValues();
  }

  void frame() { engine_->step(1.0 / 60); }
  void run(double seconds) {
    for (int i = static_cast<int>(seconds * 60); i > 0; --i) frame();
  }
  std::vector<WheelCollider*> wheels() const {
    std::vector<WheelCollider*> out;
    const GameObject* w = truck->findChild("Wheels");
    for (std::size_t i = 0; i < w->childCount(); ++i) out.push_back(w->child(i)->getComponent<WheelCollider>());
    return out;
  }
  GameObject* truck;
  VehicleTouchInput* input;
  VehicleController* controller;

 private:
  std::filesystem::path file_;
  std::unique_ptr<Engine> engine_;
};

TEST(CityDriving, ATruckPutDownOnEachKindOfSlabRestsOnItWithEveryWheel) {
  struct Case {
    const char* slab;
    Vec3 at;
    float heading;
  } cases[] = {
      {"Junction", {0, 0, 0}, 0},
      {"Road", {-50, 0, -3}, 90},    // z = 0, eastbound
      {"Bridge", {-97, 0, 150}, 0},  // x = -100, northbound over the river
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slab);
    TruckInCity t(c.at + Vec3(0, kRoadTop + 0.65f, 0), c.heading);
    t.run(3);
    for (WheelCollider* w : t.wheels()) {
      WheelHit hit;
      ASSERT_TRUE(w->getGroundHit(hit)) << w->gameObject().name() << " is off the ground";
      ASSERT_TRUE(hit.collider.get());
      EXPECT_EQ(hit.collider->gameObject().name(), c.slab) << w->gameObject().name();
      EXPECT_NEAR(hit.point.y, kRoadTop, 0.01f);
    }
    EXPECT_LT(std::abs(t.controller->speed()), 0.05f);
    EXPECT_NEAR(t.truck->position().x, c.at.x, 0.1f);
    EXPECT_NEAR(t.truck->position().z, c.at.z, 0.1f);
  }
}

TEST(CityDriving, ATruckDriven150MetresDownAStreetKeepsItsLaneAndHitsNothing) {
  // The street z = 0 eastbound, from just past the ring's junction, across the junction at x = -200.
  const Vec3 start(-280, kRoadTop + 0.65f, -kLaneOffset);
  TruckInCity t(start, 90);
  t.run(1);
  t.input->hookAccelrateAxis(1);
  t.input->hookSteerAxis(0);
  float last = 0, worstDrop = 0, worstSide = 0;
  for (int i = 0; i < 60 * 40 && t.truck->position().x < start.x + 150; ++i) {
    t.frame();
    const float v = t.controller->speed();
    worstDrop = std::max(worstDrop, last - v);
    last = v;
    worstSide = std::max(worstSide, std::abs(t.truck->position().z - start.z));
  }
  EXPECT_GE(t.truck->position().x, start.x + 150) << "stopped after " << t.truck->position().x - start.x << " m";
  EXPECT_LT(worstDrop, 0.2f) << "a sudden loss of speed: the truck hit something";
  EXPECT_LT(worstSide, 1.0f) << "left its lane";
  EXPECT_GT(last, 5);
  for (WheelCollider* w : t.wheels()) EXPECT_TRUE(w->isGrounded());
}

// The slipway leaves the quay straight into the river: a truck rolled down it
// from its top ends up below the water's surface, inside the water volume.
TEST(CityDriving, TheSlipwayLeadsATruckIntoTheWater) {
  const GameObject* top = city().find("Sites/Slipway");
  ASSERT_TRUE(top);
  TruckInCity t(top->position() + Vec3(0, 0.65f, 4), 0);
  t.run(0.5);
  t.input->hookAccelrateAxis(0.5f);
  const auto water =
      std::find_if(city().boxes().begin(), city().boxes().end(), [](const WorldBox& b) { return b.tag() == "Water"; });
  ASSERT_NE(water, city().boxes().end());
  bool inWater = false;
  int airborne = 0;  // frames with a wheel off the ground before the truck reached the river
  for (int i = 0; i < 60 * 15 && !inWater; ++i) {
    t.frame();
    const Vec3 p = t.truck->position();
    inWater = p.z > water->min.z && p.y < water->max.y && p.y > water->min.y;
    if (!inWater)
      for (WheelCollider* w : t.wheels()) airborne += !w->isGrounded();
  }
  EXPECT_EQ(airborne, 0) << "the truck dropped off an edge instead of rolling down the ramp";
  EXPECT_TRUE(inWater) << "stopped at " << t.truck->position().z << " m north, " << t.truck->position().y << " m up";
}

}  // namespace
}  // namespace dc::test
