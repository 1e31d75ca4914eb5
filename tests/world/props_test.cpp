// The world props: the traffic car's truck contact, the forward sensor and
// the timed removals.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "world/check_for_traffic_collision.h"
#include "world/destroy.h"
#include "world/t_imed_destruction.h"
#include "world/trafic_ray.h"
#include "world/world_scene.h"

namespace dc::test {
namespace {

// Checks the world props by placing boxes and bare objects in an engine without gravity, stepping
// a set number of frames and reading back a component's state or the captured log. Each test
// builds its objects before the first run(), which zeroes gravity; steps() and seconds() then
// carry the scene on. Capture starts once the base fixture has opened the engine, and log counts
// add up through a test.
class PropsTest : public WorldScene {
 protected:
  void SetUp() override {
    WorldScene::SetUp();
    Log::setCapture(true);
  }
};

TEST_F(PropsTest, TruckContactPausesTheCarUntilItEndsEveryTime) {
  GameObject* r = route("Line", {{0, 0, 0}, {0, 0, 500}, {4, 0, 250}});
  WaypointMover* m = car("Car", r, 0, 0);  // standing, so only the contact moves things
  m->gameObject().addComponent<TraficRay>();
  GameObject* truck = box("Truck", {0, 1, 40}, {2.5f, 2, 8}, "dynamic");
  truck->setTag("SnowTruck");
  // A second collider of the truck touching at the same time counts as one contact.
  GameObject* cab = box("Cab", {0, 0, 0}, {2.5f, 1, 2});
  cab->setParent(truck, false);
  // The cab reaches half a metre past the truck's tail. With the truck's centre at z 5.5 the body
  // begins at 1.5 and the cab at 1, so both cut into the car, whose front is at 2.25.
  cab->setLocalPosition({0, 0, -3.5f});
  run(2);
  for (int round = 1; round <= 2; ++round) {
    truck->getComponent<Rigidbody>()->teleport({0, 1, 5.5f}, Quat(1, 0, 0, 0));
    steps(3);
    EXPECT_TRUE(m->paused()) << round;
    // The log is not cleared between rounds, so the total equals the round number.
    EXPECT_EQ(Log::count("Traffic-Pause"), round);
    truck->getComponent<Rigidbody>()->teleport({0, 1, 40}, Quat(1, 0, 0, 0));
    steps(3);
    EXPECT_FALSE(m->paused()) << round;
  }
  // A truck switched off while touching lets the car go on; so does one destroyed.
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
    truck->getComponent<Rigidbody>()->teleport({0, 1, 5.5f}, Quat(1, 0, 0, 0));
    steps(3);
    ASSERT_TRUE(m->paused());
    truck->setActive(false);
    if (destroyed) GameObject::destroy(truck);
    steps(5);
    EXPECT_FALSE(m->paused());
    // The switched-off pass has to come first: it hands a live truck on, while destroying leaves
    // nothing to teleport.
    if (!destroyed) truck->setActive(true);
  }
}

TEST_F(PropsTest, RaycastingSeesOnlyATruckWithinSixMetresAhead) {
  GameObject* carObj = box("Car", {0, 0.5f, 0}, {2, 1, 4.5f});
  auto* ray = carObj->addComponent<TraficRay>();
  GameObject* truck = box("Truck", {0.2f, 0.5f, 2.5f}, {2, 2, 1});
  run(1);
  EXPECT_FALSE(ray->CheckRaycasting());  // untagged
  truck->setTag("SnowTruck");
  EXPECT_TRUE(ray->CheckRaycasting());
  EXPECT_EQ(Log::count("Traffic-Pause"), 1);
  truck->setLocalPosition({0.2f, 0.5f, 5});  // the ray starts 2 m behind the car: 7 m away
  steps(1);
  EXPECT_FALSE(ray->CheckRaycasting());
}

// It logs what it meets once, while the ray stays on it, and again after the
// ray cleared or met something else.
TEST_F(PropsTest, ForwardSensorReportsWhatIsWithinTenMetres) {
  GameObject* sensor = obj("Sensor");
  auto* s = sensor->addComponent<CheckForTrafficCollision>();
  s->offset = Vec3(0, 1, 0);
  GameObject* wall = box("Wall", {0, 1, 9}, {4, 1, 1});
  run(2);
  EXPECT_TRUE(s->rayHitting);
  EXPECT_EQ(Log::count("Ray Hit With Collider Named: Wall"), 1);
  GameObject* crate = box("Crate", {0, 1, 5}, {1, 1, 1});
  steps(3);
  EXPECT_EQ(Log::count("Ray Hit With Collider Named: Crate"), 1);
  crate->setActive(false);
  steps(3);
  EXPECT_EQ(Log::count("Ray Hit With Collider Named: Wall"), 2);
  wall->setLocalPosition({0, 1, 12});
  steps(2);
  EXPECT_FALSE(s->rayHitting);
  sensor->setLocalEulerAngles({0, 180, 0});
  wall->setLocalPosition({0, 1, -5});
  steps(2);
  EXPECT_TRUE(s->rayHitting);
  EXPECT_EQ(Log::count("Ray Hit With Collider Named: Wall"), 3);
}

TEST_F(PropsTest, TimedDestructionDeactivatesAndReArmsOnEveryDisabling) {
  GameObject* quick = obj("Quick");
  quick->addComponent<TImedDestruction>()->time = 0;
  GameObject* prop = obj("Prop");
  auto* t = prop->addComponent<TImedDestruction>();
  t->time = 2;
  run(1);
  EXPECT_FALSE(quick->activeSelf());
  seconds(1);
  prop->setActive(false);
  EXPECT_FLOAT_EQ(t->time, 2);
  prop->setActive(true);
  // Had the second before the disabling still counted, the object would be gone after about 1 s.
  seconds(1.9);
  EXPECT_TRUE(prop->activeSelf());
  seconds(0.2);
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FLOAT_EQ(t->time, 2);
}

TEST_F(PropsTest, DestroyRemovesItsObjectAfterSevenSecondsEvenWhenDeactivated) {
  GameObject* prop = obj("Prop");
  prop->addComponent<destroy>();
  // A raw pointer would dangle after the removal; this reference reads as null.
  const Ref<GameObject> ref(prop);
  run(1);
  seconds(3);
  prop->setActive(false);
  // With the first frame this makes 6.92 s, just short of seven.
  seconds(3.9);
  EXPECT_NE(ref.get(), nullptr);
  seconds(0.2);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace dc::test
