// The arrows, the traffic cars' sensor, the helicopter's explosion and
// broadcast, and the crane site's flock, each in the scene a player meets it
// in, opened as the menus open it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ads/ads_manager.h"
#include "crane/joy_stick.h"
#include "navigation/arrow_direction.h"
#include "navigation/draw_arrow.h"
#include "navigation/drawn_arrow.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "world/animal_controller.h"
#include "world/check_for_traffic_collision.h"

namespace dc::test {
namespace {

constexpr double kFrame = 0.02;

class Placed : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
    Log::clear();
    Log::setCapture(true);
  }
  void TearDown() override {
    engine.reset();
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
    Log::clear();
  }
  // The scene as the menus open it, and its first frame.
  void open(std::string_view scene, std::string_view mode, int level, int vehicle) {
    engine.reset();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    GameConstants::gameMode = mode;
    GameConstants::loadedLevel = level - 1;
    GameConstants::vehicle = vehicle;
    const auto error = engine->loadSceneNow(scene);
    ASSERT_FALSE(error) << error->what();
    engine->step(kFrame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  GameObject& at(const std::string& path) {
    GameObject* g = engine->activeScene()->findPath(path);
    if (!g) throw std::runtime_error("no object " + path);
    return *g;
  }
};

// On the way in to the yard each marker heads to the next and lies flat on
// the driveway, and the pointer over the gate looks at the drum truck's bay.
TEST_F(Placed, YardArrowsLeadFromTheGateToTheBays) {
  open(ids::scene::CareerMode, ids::mode::Career, 3, 0);
  for (const char* name : {"YardArrows/Truck1", "YardArrows/Truck2"}) {
    SCOPED_TRACE(name);
    const auto* chain = at(name).getComponent<DrawArrow>();
    ASSERT_TRUE(chain);
    ASSERT_GE(chain->Points.size(), 3u);
    for (std::size_t i = 0; i + 1 < chain->Points.size(); ++i) {
      const GameObject& m = *chain->Points[i].get();
      SCOPED_TRACE(m.path());
      EXPECT_EQ(m.getComponent<DrawnArrow>()->m_DrawArrow.get(), chain);
      const Vec3 to = chain->Points[i + 1].get()->position() - m.position();
      EXPECT_GT(glm::dot(m.forward(), glm::normalize(Vec3(to.x, 0, to.z))), 0.999f);
      EXPECT_GT(m.up().y, 0.999f);
    }
  }
  const GameObject& pointer = at("YardArrows/GatePointer");
  const Vec3 bay = at("GarbageYard/Truck1BayPose").position() - pointer.position();
  EXPECT_GT(glm::dot(pointer.forward(), glm::normalize(bay)), 0.999f);
}

// A box put in a moving traffic car's way: its sensor sees it, and says so
// once while it stays in front.
TEST_F(Placed, TrafficCarSensorSeesWhatIsAheadAndLogsItOnce) {
  open(ids::scene::CareerMode, ids::mode::Career, 1, 0);
  GameObject& sensorObj = at("Traffic/Cars/Block_1_3_Car0/Sensor");
  const auto* sensor = sensorObj.getComponent<CheckForTrafficCollision>();
  ASSERT_TRUE(sensor);
  GameObject* crate = GameObject::create("Crate");
  crate->setPosition(sensorObj.position() + sensorObj.forward() * 6.0f);
  crate->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 0.5f));
  frames(5);
  EXPECT_TRUE(sensor->rayHitting);
  EXPECT_EQ(Log::count("Ray Hit With Collider Named: Crate"), 1);
}

// The crash's explosion burns for its three seconds and goes; shown again,
// it burns the full three again.
TEST_F(Placed, HelicopterExplosionTimesOut) {
  open(ids::scene::CareerMode, ids::mode::Career, 7, 2);
  GameObject& explosion = at("Vehicles/Helicopter/Body/Explosion");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    explosion.setActive(true);  // as the crash rule shows it
    seconds(2.9);
    EXPECT_TRUE(explosion.activeSelf());
    seconds(0.2);
    EXPECT_FALSE(explosion.activeSelf());
  }
}

// Out on the proving ground, the helicopter brings out the oil truck and
// the car truck once its broadcast has played; in another vehicle they stay
// away.
TEST_F(Placed, HelicopterBroadcastBringsOutTheTrucks) {
  for (int vehicle : {2, 0}) {
    SCOPED_TRACE(vehicle);
    open(ids::scene::ProvingGround, ids::mode::Free, 0, vehicle);
    seconds(3.5);
    EXPECT_FALSE(at("Broadcast/OilTruck").activeSelf());
    seconds(1);
    EXPECT_EQ(at("Broadcast/OilTruck").activeSelf(), vehicle == 2);
    EXPECT_EQ(at("Broadcast/CarTruck").activeSelf(), vehicle == 2);
  }
}

// The flock at the crane site reads the crane's knob, and where it stands a
// game slowed down comes back to full speed.
TEST_F(Placed, CraneSiteFlockReadsTheKnobAndRestoresGameSpeed) {
  open(ids::scene::CraneSite, ids::mode::Free, 0, 0);
  at("CraneHud").setActive(true);  // as a crane job brings its controls out
  frames(1);
  auto* knob = at("CraneHud/Knob").getComponent<JoyStick>();
  knob->gameObject().setPosition(knob->oldPosition + Vec3(0, -knob->radius / 2, 0));  // pulled half-way down
  frames(2);
  for (const char* name : {"Flock/0", "Flock/1", "Flock/2"}) {
    const auto* sheep = at(name).getComponent<AnimalController>();
    ASSERT_TRUE(sheep) << name;
    EXPECT_NEAR(sheep->finalSpeed, 1 * sheep->speed, 1e-3f) << name;
  }
  EXPECT_EQ(Log::count("y-1"), 3 * 2);  // below 0, and half-way: once a sheep, not every frame
  Time::setTimeScale(0);
  frames(11);  // three sheep: 0.09 a frame
  EXPECT_LT(Time::timeScale(), 1);
  frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace dc::test
