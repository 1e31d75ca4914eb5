// Random input on the scenes of the open city and the side jobs: fingers
// pressing, dragging and lifting anywhere on the screen, the device's tilt
// and the named axes, every frame for a minute of game time, and the back
// key in its last seconds,
// from a fixed seed. Whatever the input, the run goes on: no crash, no
// refused scene, and every body's pose stays finite (sanitizers watch the
// rest in their builds).
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

constexpr double kFrame = 0.02;
constexpr int kFrames = 3000;  // a minute of game time

// A scene, and the saved "level" its set-up reads (towing: a car or the aeroplane).
struct SoakCase {
  std::string_view scene;
  int level;
};

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    Log::setCapture(false);
  }
  void TearDown() override {
    Log::setCapture(true);
    Log::clear();
    GameConstants::resetToInitialValues();
  }
};

TEST_P(Soak, RandomInputForAMinute) {
  EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  Engine engine(c);
  engine.prefs().setInt(keys::level, GetParam().level);
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), unit(-1, 1);
  GameConstants::controls = std::string(rng() % 2 ? ids::controls::Arrow : ids::controls::Steering);
  const auto error = engine.loadSceneNow(GetParam().scene);
  ASSERT_FALSE(error) << error->what();

  bool down[3] = {false, false, false};
  for (int frame = 0; frame < kFrames; ++frame) {
    InputState& in = engine.input();
    for (int finger = 0; finger < 3; ++finger) {
      const unsigned roll = rng() % 8;
      const Vec2 at(x(rng), y(rng));
      if (!down[finger] && roll == 0) {
        in.queueTouch(finger, TouchPhase::Began, at);
        down[finger] = true;
      } else if (down[finger] && roll < 3) {
        in.queueTouch(finger, TouchPhase::Moved, at);
      } else if (down[finger] && roll == 3) {
        in.queueTouch(finger, TouchPhase::Ended, at);
        down[finger] = false;
      }
    }
    // The back key only late on, so the scene itself takes most of the run.
    if (frame > kFrames * 5 / 6 && rng() % 100 == 0) in.queueKeyDown(std::string(ids::key::Back));
    in.setAcceleration(Vec3(unit(rng), unit(rng), unit(rng)));
    in.setAxis("Horizontal", unit(rng));
    in.setAxis("Vertical", unit(rng));
    engine.step(kFrame);
    ASSERT_TRUE(engine.activeScene()) << "no scene at frame " << frame;
  }
  for (const auto& root : engine.activeScene()->roots())
    root->forEach([&](GameObject& g) {
      if (g.getComponent<Rigidbody>()) EXPECT_TRUE(isFinite(g.position())) << g.path();
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, Soak,
                         ::testing::Values(SoakCase{ids::scene::FreeMode, 0}, SoakCase{ids::scene::CareerMode, 0},
                                           SoakCase{ids::scene::Towing, 1}, SoakCase{ids::scene::Towing, 4},
                                           SoakCase{ids::scene::CheckpointRun, 11}, SoakCase{ids::scene::CraneSite, 0}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace dc::test
