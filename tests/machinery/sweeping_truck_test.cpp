// Road sweeping with the real bucket truck, driven through its input
// component over the fixture road (tests/machinery/sweeping_road.json):
// counted patches, chained patch groups and the brushes over the road.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "controls/slider_script.h"
#include "controls/vehicle_touch_input.h"
#include "machinery/dusty_plane_collision.h"
#include "machinery/remove_dust.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/career_task.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPatches = 10;

class SweepingRoad : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine;
  GameObject* truck = nullptr;
  VehicleTouchInput* input = nullptr;

  void SetUp() override {
    GameConstants::resetToInitialValues();
    GameConstants::controls = ids::controls::Arrow;
    CareerTask::done = false;
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
  }
  void TearDown() override {
    engine.reset();
    GameConstants::resetToInitialValues();
    CareerTask::done = false;
  }

  // The sweeper leaves the physics world and comes back where it is: every
  // patch under it is touched again.
  void retouch() {
    GameObject* sweeper = find("Truck/WaterParticles/Sweeper");
    sweeper->setActive(false);
    frame();
    sweeper->setActive(true);
  }

  // Loads the fixture with the truck at `start`, facing north.
  void open(Vec3 start) {
    auto scene = engine->loader().loadSceneFile(
        std::filesystem::path(DUSTCART_ASSETS_DIR) / "../tests/machinery/sweeping_road.json", "SweepingRoad",
        ids::build::CareerMode);
    truck = scene->findPath("Truck");
    truck->setPosition(start);
    input = truck->getComponent<VehicleTouchInput>();
    engine->runScene(std::move(scene));
    frame();
  }
  // The cleaning switched on, as the HUD's sweeper button does.
  void cleaningOn() {
    truck->getComponent<SliderScript>()->onOffCleaningAnimation();
    frame();
  }
  GameObject* find(const std::string& path) const { return engine->activeScene()->findPath(path); }
  void frame() { engine->step(kFrame); }
  void run(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) frame();
  }
  template <class F>
  bool runUntil(F&& done, double limit) {
    for (double t = 0; t < limit && !done(); t += kFrame) frame();
    return done();
  }
  void drive(float throttle) {
    input->hookAccelrateAxis(throttle);
    input->hookSteerAxis(0);
  }
};

// With the cleaning switched off the truck drives over every patch and
// cleans none, and the brushes make no sound, however long it drives on roads.
TEST_F(SweepingRoad, SwitchedOffTheSweeperCleansNothing) {
  open(Vec3(0, 0.7f, 0));
  drive(1);
  run(40);
  EXPECT_GT(truck->position().z, 150) << "the truck passed every patch";
  EXPECT_EQ(DustyPlaneCollision::counter, 0);
  EXPECT_TRUE(find("Patches/Patch0")->activeSelf());
  EXPECT_EQ(Log::count("audio: play brushes"), 0);
}

// Each patch counts once as the sweeper passes, stays for 3 s, then goes;
// the ninth raises the task flag and the tenth leaves it up.
TEST_F(SweepingRoad, CountedPatchesCountOnceVanishLaterAndTheNinthDoesTheTask) {
  open(Vec3(0, 0.7f, 0));
  cleaningOn();
  std::array<GameObject*, kPatches> patch{};
  std::array<double, kPatches> countedAt{};
  countedAt.fill(-1);
  for (int k = 0; k < kPatches; ++k) patch[k] = find("Patches/Patch" + std::to_string(k));
  drive(1);

  auto step = [&] {
    frame();
    int counted = 0;
    for (int k = 0; k < kPatches; ++k) {
      const auto* p = patch[k]->getComponent<DustyPlaneCollision>();
      if (!p->once) continue;
      ++counted;
      if (countedAt[k] < 0) countedAt[k] = engine->time();
      const double age = engine->time() - countedAt[k];
      if (age < DustyPlaneCollision::kRemoveDelay - kFrame) EXPECT_TRUE(patch[k]->activeSelf()) << k << " at " << age;
      if (age > DustyPlaneCollision::kRemoveDelay + kFrame) EXPECT_FALSE(patch[k]->activeSelf()) << k << " at " << age;
    }
    ASSERT_EQ(DustyPlaneCollision::counter, counted) << "a patch counted twice, or counted without its flag";
    EXPECT_EQ(CareerTask::done, counted >= DustyPlaneCollision::kTaskPatches) << counted << " counted";
  };
  for (double t = 0; t < 40 && DustyPlaneCollision::counter < kPatches; t += kFrame) {
    step();
    if (DustyPlaneCollision::counter == 1 && engine->time() - countedAt[0] < kFrame / 2) retouch();
  }
  ASSERT_EQ(DustyPlaneCollision::counter, kPatches) << "the truck reached z " << truck->position().z;
  for (double t = 0; t < 3.5; t += kFrame) step();

  for (int k = 1; k < kPatches; ++k) EXPECT_GT(countedAt[k], countedAt[k - 1]) << "counted in the order passed";
  for (GameObject* p : patch) EXPECT_FALSE(p->activeSelf());
}

// A group's "Plane" patches turn invisible and untagged but stay; the full
// group hides them and brings out the next group, whose start shows its
// text and counts afresh; the last full group ends the level as completed.
TEST_F(SweepingRoad, PatchGroupsChainAndTheLastEndsTheLevel) {
  open(Vec3(20, 0.7f, 0));
  cleaningOn();
  GameObject* groupA = find("GroupA");
  GameObject* groupB = find("GroupB");
  const Text* label = find("ObjectiveStrip/Label")->getComponent<Text>();
  EXPECT_EQ(label->text, "first");
  EXPECT_TRUE(find("ObjectiveStrip")->getComponent<Animation>()->isPlaying());
  drive(1);

  ASSERT_TRUE(runUntil([&] { return RemoveDust::Dustcounter == 3; }, 30));
  for (std::size_t i = 0; i < 3; ++i) {
    const GameObject* plane = groupA->child(i);
    EXPECT_TRUE(plane->activeSelf());
    EXPECT_FALSE(plane->getComponent<Renderer>()->enabled());
    EXPECT_EQ(plane->tag(), "Untagged");
  }
  EXPECT_TRUE(groupA->child(3)->getComponent<Renderer>()->enabled());
  retouch();
  frame();
  EXPECT_EQ(RemoveDust::Dustcounter, 3) << "a removed patch counted again";
  EXPECT_FALSE(groupB->activeSelf());

  ASSERT_TRUE(runUntil([&] { return groupB->activeSelf(); }, 10));
  for (std::size_t i = 0; i < groupA->childCount(); ++i) EXPECT_FALSE(groupA->child(i)->activeSelf());
  frame();
  EXPECT_EQ(RemoveDust::Dustcounter, 0) << "the next group's start counts afresh";
  EXPECT_EQ(label->text, "last");
  EXPECT_EQ(engine->activeScene()->name(), "SweepingRoad");
  EXPECT_EQ(Log::count("enter here"), 4);

  ASSERT_TRUE(runUntil([&] { return engine->activeScene()->name() == ids::scene::GameOver; }, 30));
  EXPECT_EQ(engine->prefs().getString(keys::levelState), "completed");
  EXPECT_EQ(Log::count("enter here"), 8);
}

// Switched on, the main brush turns over the road, keeps turning across
// the seam between two road slabs, and stops once off the last road.
TEST_F(SweepingRoad, BrushesTurnOverRoadsAndStopOffThem) {
  open(Vec3(-20, 0.7f, 60));
  cleaningOn();
  run(0.5);
  const GameObject* brush = find("Truck/WaterParticles/MainBrush");
  ASSERT_TRUE(brush->activeInHierarchy());
  EXPECT_TRUE(brush->getComponent<Animation>()->isPlaying());
  EXPECT_TRUE(find("Truck/BrushesSound")->activeSelf());

  drive(1);
  ASSERT_TRUE(runUntil([&] { return truck->position().z > 100; }, 20)) << "across the seam at z 80";
  EXPECT_EQ(Log::count("stop"), 0);
  EXPECT_TRUE(brush->getComponent<Animation>()->isPlaying());

  ASSERT_TRUE(runUntil([&] { return Log::count("stop") > 0; }, 20));
  EXPECT_GT(truck->position().z, 150);
  EXPECT_FALSE(brush->getComponent<Animation>()->isPlaying());
  run(1);
  EXPECT_FALSE(brush->getComponent<Animation>()->isPlaying()) << "nothing turns them on over the field";
  EXPECT_EQ(Log::count("stop"), 1);
}

}  // namespace
}  // namespace dc::test
