// The helicopter jobs with the real helicopter and job prefabs in the
// fixture scene tests/machinery/heli_jobs.json: the container pick-up and
// drop, the crash rule, the water gun's aim and the fire under water. One
// physics step a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "machinery/heli_damage.h"
#include "machinery/rotate_water_gun.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "platform/vehicles/helicopter_controller.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr double kStep = 1.0 / 64;  // exact, so each frame runs one physics step

class HeliJobs : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine;

  void TearDown() override {
    engine.reset();
    GameConstants::resetToInitialValues();
  }

  // A fresh engine on the fixture in `mode`, the helicopter's root at `at`.
  void open(std::string_view mode, Vec3 at = Vec3(0, 12, 0)) {
    engine.reset();
    GameConstants::resetToInitialValues();
    GameConstants::gameMode = mode;
    GameConstants::controls = ids::controls::Arrow;
    Log::clear();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.fixedDeltaTime = kStep;
    engine = std::make_unique<Engine>(c);
    auto scene =
        engine->loader().loadSceneFile(std::filesystem::path(DUSTCART_ASSETS_DIR) / "../tests/machinery/heli_jobs.json",
                                       "HeliJobs", ids::build::CareerMode);
    scene->findPath("Helicopter")->setPosition(at);
    engine->runScene(std::move(scene));
    frame();
  }
  GameObject* find(const std::string& path) const { return engine->activeScene()->findPath(path); }
  bool active(const std::string& path) const { return find(path)->activeInHierarchy(); }
  Rigidbody& body() const { return *find("Helicopter/Body")->getComponent<Rigidbody>(); }
  void frame() { engine->step(kStep); }
  void run(double seconds) {
    for (long i = std::lround(seconds / kStep); i > 0; --i) frame();
  }
  template <class F>
  bool runUntil(F&& done, double limit) {
    for (double t = 0; t < limit && !done(); t += kStep) frame();
    return done();
  }
  // A tap on a HUD button, clicked in the next frame's input phase.
  void tap(const std::string& path) {
    const Vec2 at = find(path)->getComponent<RectTransform>()->rect().center();
    engine->input().queueTouch(0, TouchPhase::Began, at);
    engine->input().queueTouch(0, TouchPhase::Ended, at);
  }
  // Hovering with the forward key held.
  void flyForward(bool on) {
    if (on)
      engine->input().queueKeyDown("w", true);
    else
      engine->input().queueKeyUp("w");
  }
};

// Flown into the container's trigger the helicopter is held with the attach
// button up; the attach acts a frame after the tap; the container hangs; the
// drop zone holds it again and the dump sets the container down, raising
// the drop flag in career mode only. The overhead view follows the zone.
TEST_F(HeliJobs, PickUpCarryAndDropAContainer) {
  for (std::string_view mode : {ids::mode::Career, ids::mode::Free}) {
    SCOPED_TRACE(std::string(mode));
    open(mode);
    find("Helicopter/Body")->getComponent<HelicopterController>()->setEngineForce(40);
    flyForward(true);
    ASSERT_TRUE(runUntil([&] { return body().isKinematic(); }, 10)) << "z " << find("Helicopter/Body")->position().z;
    EXPECT_FALSE(active("Helicopter/ControlPanel"));
    EXPECT_TRUE(active("Helicopter/Hud/AttachButton"));
    const Vec3 heldAt = find("Helicopter/Body")->position();
    EXPECT_NEAR(heldAt.z + 2.5f, 40 - 7, 1) << "held as the hull's nose enters";
    run(1);
    EXPECT_EQ(find("Helicopter/Body")->position(), heldAt);

    tap("Helicopter/Hud/AttachButton");
    frame();
    EXPECT_FALSE(active("Helicopter/Hud/AttachButton"));
    EXPECT_TRUE(body().isKinematic()) << "the attach waits a frame";
    EXPECT_FALSE(GameConstants::isContainerPicked);
    EXPECT_EQ(GameConstants::ifHidePanel, mode == ids::mode::Free);
    frame();
    EXPECT_FALSE(body().isKinematic());
    EXPECT_TRUE(active("Helicopter/ControlPanel"));
    EXPECT_TRUE(active("Helicopter/Body/HangingContainer"));
    EXPECT_FALSE(active("Pickup"));
    EXPECT_TRUE(GameConstants::isContainerPicked);
    EXPECT_FALSE(GameConstants::ifHidePanel);

    ASSERT_TRUE(runUntil([&] { return active("Helicopter/Body/UpperCamera"); }, 10));
    ASSERT_TRUE(runUntil([&] { return body().isKinematic(); }, 10));
    EXPECT_TRUE(active("Helicopter/Hud/DumpButton"));
    EXPECT_FALSE(active("Helicopter/ControlPanel"));
    tap("Helicopter/Hud/DumpButton");
    frame();
    EXPECT_TRUE(body().isKinematic());
    frame();
    EXPECT_FALSE(body().isKinematic());
    EXPECT_TRUE(active("DropZone/DroppedContainer"));
    EXPECT_FALSE(active("Helicopter/Body/HangingContainer"));
    EXPECT_FALSE(active("DropZone/DropTrigger"));
    EXPECT_FALSE(GameConstants::isContainerPicked);
    EXPECT_EQ(GameConstants::isContainerDroped, mode == ids::mode::Career);

    ASSERT_TRUE(runUntil([&] { return !active("Helicopter/Body/UpperCamera"); }, 15)) << "out of the zone";
  }
}

// Put on the ground with a speed straight down: above 10 in career
// mode the explosion shows at once and `crashed` rises a second later.
TEST_F(HeliJobs, HardLandingCrashesInCareerModeOnly) {
  struct Case {
    std::string_view mode;
    float speed;
    bool crash;
  } cases[] = {{ids::mode::Career, 10, false},
               {ids::mode::Career, 10.01f, true},
               {ids::mode::Career, 25, true},
               {ids::mode::Free, 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.speed));
    open(c.mode, Vec3(200, 30, 0));
    Rigidbody& rb = body();
    // The skids a millimetre into the ground: the contact comes with the
    // next step, at the speed set here.
    rb.teleport(Vec3(200, 0.599f, 0), Quat(1, 0, 0, 0));
    rb.setVelocity(Vec3(0, -c.speed, 0));
    frame();
    EXPECT_EQ(active("Helicopter/Body/Explosion"), c.crash);
    EXPECT_EQ(find("Helicopter/Body")->getComponent<HeliDamage>()->once, c.crash);
    run(HeliDamage::kCrashDelay - 2 * kStep);
    EXPECT_FALSE(GameConstants::crashed);
    run(2 * kStep);
    EXPECT_EQ(GameConstants::crashed, c.crash);
  }
}

// Wherever the target is, the gun only pitches, never faster than its
// limit, and settles on the target's elevation (none for a level target).
TEST_F(HeliJobs, WaterGunPitchesTowardsItsTargetOnly) {
  open(ids::mode::Free, Vec3(0, 0, 0));
  GameObject* gun = find("Helicopter/Body/WaterGun");
  GameObject* target = find("GunTarget");
  const float limit = find("Helicopter/Body/WaterGun")->getComponent<RotateWaterGun>()->maxDegreesPerSecond;
  struct Case {
    Vec3 offset;  // from the gun
    float elevation;
  } cases[] = {{{0, 20, 20}, 45}, {{-30, -10, -40}, -11.31f}, {{40, 0, 0}, 0}, {{0, 50, 0}, 90}, {{3, 0, 4}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elevation);
    target->setPosition(gun->position() + c.offset);
    for (int i = 0; i < 4 * 64; ++i) {
      const Quat before = gun->localRotation();
      frame();
      const Quat q = gun->localRotation();
      const Vec3 f = q * Vec3(0, 0, 1);
      ASSERT_NEAR(f.x, 0, 1e-5f) << "turned about the vertical";
      ASSERT_NEAR((q * Vec3(1, 0, 0)).x, 1, 1e-5f) << "rolled";
      ASSERT_LE(glm::degrees(glm::angle(glm::inverse(before) * q)), limit * kStep + 1e-3f);
    }
    const Vec3 f = gun->localRotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(f.y, f.z)), c.elevation, 0.5f);
  }
}

// The fire's emission falls by 10 a second while the jet stays in it, with
// no floor; a fire away from the jet keeps its rate.
TEST_F(HeliJobs, FireWeakensUnderTheWaterJet) {
  open(ids::mode::Free, Vec3(0, 0, 0));
  const ParticleSystem* far = find("Fire")->getComponent<ParticleSystem>();
  GameObject* fire = find("Fire");
  fire->setPosition(Vec3(0, 0, 15));  // in the jet, ahead of the gun
  const float start = fire->getComponent<ParticleSystem>()->emissionRate;
  run(1);
  const float afterOne = fire->getComponent<ParticleSystem>()->emissionRate;
  EXPECT_NEAR(start - afterOne, 10, 0.5f);
  run(5);
  EXPECT_NEAR(fire->getComponent<ParticleSystem>()->emissionRate, start - 60, 1);
  fire->setPosition(Vec3(-200, 0, 15));
  run(0.1);
  const float away = far->emissionRate;
  run(1);
  EXPECT_EQ(far->emissionRate, away) << "out of the jet";
}

}  // namespace
}  // namespace dc::test
