// Scale tweens and easing, the camera fade, and sound playback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/engine_steps.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/media/tween.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// Tweens, the camera fade and sound are tested by moving an engine forward in small steps and
// reading the state at chosen moments. Most checks come in pairs, one shortly before an effect
// should end and one shortly after. The tween tests scale a single box in a scene built in code,
// while the audio tests load a scene and a clip catalogue from a temporary folder. Sound is judged
// by the playing state and by log lines, so the log is cleared before a test looks for its own.
constexpr double kDt = 1.0 / 60;

struct TweenTest : ::testing::Test {
  // Members are built in the order they are declared, so the settings must come before the engine
  // that is made from them.
  EngineConfig cfg = EngineConfig::codeOnly();
  Engine engine{cfg};
  GameObject* box = nullptr;

  void SetUp() override {
    Log::clear();
    auto scene = std::make_unique<Scene>("Test", 0);
    box = scene->addRoot(std::make_unique<GameObject>("Box"));
    engine.runScene(std::move(scene));
  }
  void run(double seconds) { test::runFor(engine, seconds); }
};

TEST(EaseTest, ElasticOutStartsAtZeroOvershootsAndSettlesAtOne) {
  EXPECT_EQ(easeValue(Ease::ElasticOut, 0), 0);
  EXPECT_EQ(easeValue(Ease::ElasticOut, 1), 1);
  float peak = 0;
  // The samples run from 0.01 to 0.99; both ends are left out because they are checked exactly
  // above.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, easeValue(Ease::ElasticOut, i / 100.0f));
  EXPECT_GT(peak, 1.2f);
  EXPECT_NEAR(easeValue(Ease::ElasticOut, 0.99f), 1, 0.01);
  EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 0.25f), 0.25f);
  EXPECT_EQ(easeValue(Ease::Linear, 2), 1);  // clamped
}

TEST_F(TweenTest, ScaleToEndsExactlyOnTargetAfterOvershooting) {
  Tween::scaleTo(box, Vec3(2), 0.5f);
  float peak = 0;
  // 29 frames make about 0.483 s, just short of the 0.5 s duration, so the tween must still be
  // running.
  for (int i = 0; i < 29; ++i) {
    engine.step(kDt);
    peak = std::max(peak, box->localScale().x);
  }
  EXPECT_TRUE(engine.tweens().isTweening(*box));
  EXPECT_GT(peak, 2.0f);  // elastic: past the target before settling
  run(0.1);
  // The comparison is exact: the last frame has to set the target itself, not a value computed
  // close to it.
  EXPECT_EQ(box->localScale(), Vec3(2));
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ANewerTweenReplacesTheRunningOneFromTheCurrentScale) {
  // Linear from 1 to 3 in one second gives 1 + 2 * 0.25 = 1.5 after a quarter of a second.
  engine.tweens().scaleTo(*box, Vec3(3), 1.0f, Ease::Linear);
  run(0.25);
  const Vec3 s0 = box->localScale();
  EXPECT_NEAR(s0.x, 1.5, 1e-3);
  engine.tweens().scaleTo(*box, Vec3(0.5f), 0.5f, Ease::Linear);
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  run(0.25);
  EXPECT_NEAR(box->localScale().x, 1.0, 1e-3);  // halfway from 1.5 to 0.5
  run(0.3);
  EXPECT_EQ(box->localScale(), Vec3(0.5f));
}

TEST_F(TweenTest, TweensWaitTheirDelayHoldWhilePausedAndDropDestroyedObjects) {
  // The last argument is the delay: at 0.45 s nothing has moved, and at 0.75 s half of the 0.5 s
  // tween is done.
  engine.tweens().scaleTo(*box, Vec3(2), 0.5f, Ease::Linear, 0.5f);
  run(0.45);
  EXPECT_EQ(box->localScale(), Vec3(1));
  run(0.3);  // 0.25 s into the tween
  EXPECT_NEAR(box->localScale().x, 1.5, 0.02);

  engine.setTimeScale(0);
  run(1);
  EXPECT_NEAR(box->localScale().x, 1.5, 0.02);
  engine.setTimeScale(1);

  // Half of the tween is still to come and two frames last only 0.033 s, so a count of zero means
  // it was dropped, not finished.
  GameObject::destroy(box);
  engine.step(kDt);
  engine.step(kDt);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CameraFadeRunsOnGameTimeAndDrawsOverTheScreen) {
  CameraFade::fadeFrom(1, 1);
  CameraFade::addLayer();  // one layer per scene
  int layers = 0;
  // The comparison counts as 0 or 1, so this adds up the objects with that name.
  engine.forEachObject([&](GameObject& g) { layers += g.name() == "CameraFade"; });
  EXPECT_EQ(layers, 1);
  EXPECT_EQ(CameraFade::alpha(), 1);

  run(0.5);
  EXPECT_NEAR(CameraFade::alpha(), 0.5, 0.02);
  const auto cmds = engine.gui().commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, GuiCommand::Texture);
  EXPECT_EQ(cmds[0].rect, (Rect{0, 0, 1280, 720}));
  EXPECT_NEAR(cmds[0].color.a, 0.5, 0.02);
  // This makes 1.1 s in all, past the one-second fade; at alpha 0 nothing is drawn at all.
  run(0.6);
  EXPECT_EQ(CameraFade::alpha(), 0);
  EXPECT_TRUE(engine.gui().commands().empty());

  CameraFade::fadeTo(0.8f, 0.4f);
  // Half of the 0.4 s fade from 0 to 0.8 should give 0.4.
  run(0.2);
  EXPECT_NEAR(CameraFade::alpha(), 0.4, 0.03);
  run(0.3);
  EXPECT_FLOAT_EQ(CameraFade::alpha(), 0.8f);

  // A new scene has no layer until one is asked for.
  engine.runScene(std::make_unique<Scene>("Next", 1));
  EXPECT_EQ(CameraFade::alpha(), 0);
}

// ---- audio ------------------------------------------------------------------------

struct AudioTest : ::testing::Test {
  std::filesystem::path dir;
  // Held by pointer because the engine can be made only after the assets folder has been filled.
  std::unique_ptr<Engine> engine;
  // Belongs to the loaded scene, so it must not be used once the engine is gone.
  AudioSource* source = nullptr;

  void SetUp() override {
    // mkdtemp writes the final name into this array, so it has to be writable and not a pointer to
    // a literal.
    char dirTemplate[] = "/tmp/dc_audio_test_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir = dirTemplate;
    std::ofstream(dir / "assets.json") << R"({"audio": {"engine": 1.0, "crash": 0.5}})";
    std::ofstream(dir / "car.json") << R"({"objects": [{"name": "Car", "children": [
      {"name": "Body", "components": [{"type": "AudioSource", "fields": {"clip": "engine", "pitch": 2}}]},
      {"name": "Bumper", "components": [{"type": "AudioSource", "fields": {"clip": "crash"}}]}]}]})";
    EngineConfig cfg;
    // The folder holds no build list; the test names its scene file directly.
    cfg.loadBuildList = false;
    cfg.assetsDir = dir;
    engine = std::make_unique<Engine>(cfg);
    Log::clear();
    engine->runScene(engine->loader().loadSceneFile(dir / "car.json", "Car", 0));
    source = engine->activeScene()->findPath("Car/Body")->getComponent<AudioSource>();
  }
  void TearDown() override {
    // The engine goes first, so it is no longer there when its assets folder is deleted.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  void run(double seconds) { test::runFor(*engine, seconds); }
};

TEST_F(AudioTest, AClipPlaysForItsLengthOverPitchAndEachPlayIsLogged) {
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->isPlaying());  // playOnAwake is off
  source->play();
  EXPECT_TRUE(Log::contains("audio: play engine Car/Body"));
  // One second at pitch 2 lasts 0.5 s, so the clip still plays at 0.45 s and is over at 0.55 s.
  run(0.45);
  EXPECT_TRUE(source->isPlaying());
  run(0.1);  // 1 s of sound at pitch 2
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->play();
  run(2);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::contains("audio: stop engine Car/Body"));
}

TEST_F(AudioTest, AOneShotEndsAfterItsLengthWithoutTouchingTheClip) {
  // The scene file sets pitch 2; back at 1, the crash lasts its full 0.5 s.
  source->setPitch(1);
  source->playOneShot("crash");
  EXPECT_TRUE(Log::contains("audio: oneshot crash Car/Body"));
  // One-shots are counted apart from the source's own clip, though isPlaying() covers both.
  EXPECT_FALSE(source->clipPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  run(0.45);
  EXPECT_TRUE(source->isPlaying());
  run(0.1);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_FALSE(source->isPlaying());

  // An unknown name given at run time is logged and plays nothing, whereas in a scene file it
  // stops the load.
  source->playOneShot("horn");
  EXPECT_TRUE(Log::contains("audio: unknown clip \"horn\""));
  EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(AudioTest, UnknownClipInASceneIsRefusedAndDisabledSourcesStaySilent) {
  std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "Car", "components": [
    {"type": "AudioSource", "fields": {"clip": "horn"}}]}]})";
  try {
    engine->loader().loadSceneFile(dir / "bad.json", "Bad", 1);
    ADD_FAILURE() << "an unknown clip loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown audio clip \"horn\""), std::string::npos) << e.what();
  }

  source->play();
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  // The earlier play() logged this same line, so without clearing it the last check would find the
  // old entry.
  Log::clear();
  source->play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(Log::contains("audio: play engine"));
}

}  // namespace
}  // namespace dc
