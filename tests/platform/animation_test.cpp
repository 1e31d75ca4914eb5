// Clip playback: ends and their events, backwards play, cross-fades, looping,
// and clips named in scene files.
#include "platform/media/animation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/engine_steps.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// One frame at 60 steps a second, for the test that steps its own engine.
constexpr double kDt = 1.0 / 60;

// Receives clip-end messages.
class AnimEndProbe : public Component {
 public:
  int opened = 0;
  int closed = 0;
  void onOpened() { ++opened; }
  void onClosed() { ++closed; }
};
// Clip-end events and scene files refer to these methods by name, so a name missing here would
// reach no handler.
DC_REGISTER(AnimEndProbe, c) {
  c.method("onOpened", &AnimEndProbe::onOpened);
  c.method("onClosed", &AnimEndProbe::onClosed);
}

// Runs one Door object built in code, with its clips and a probe that counts end events. The two
// pointers are not owning: the objects belong to the scene, which is moved into the engine. cfg
// stands before engine because engine is constructed from it.
struct AnimationTest : ::testing::Test {
  EngineConfig cfg = EngineConfig::codeOnly();
  Engine engine{cfg};
  Animation* anim = nullptr;
  AnimEndProbe* probe = nullptr;

  void SetUp() override {
    Log::clear();
    auto scene = std::make_unique<Scene>("Test", 0);
    GameObject* door = scene->addRoot(std::make_unique<GameObject>("Door"));
    anim = door->addComponent<Animation>();
    anim->addClip("Open", 0.5f);
    anim->addClip("Idle", 1.0f);
    // Only "Open" has an end event, so "Idle" can play or loop without changing the probe's
    // counts.
    anim->events.push_back({"Open", "onOpened"});
    probe = door->addComponent<AnimEndProbe>();
    engine.runScene(std::move(scene));
  }
  void run(double seconds) { test::runFor(engine, seconds); }
};

// Halfway through the 0.5 second clip the normalized time is 0.5. After 0.75 seconds the time is
// held at the clip's length instead of running on, and more frames do not raise the event again.
TEST_F(AnimationTest, PlayingToTheEndStopsClampsAndFiresTheEndEventOnce) {
  ASSERT_TRUE(anim->play("Open"));
  run(0.25);
  EXPECT_TRUE(anim->isPlaying("Open"));
  EXPECT_NEAR(anim->state("Open")->normalizedTime(), 0.5, 0.02);
  EXPECT_EQ(probe->opened, 0);

  run(0.5);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(anim->state("Open")->time, 0.5f);
  EXPECT_EQ(probe->opened, 1);
  run(0.5);
  EXPECT_EQ(probe->opened, 1);

  // Played again after its end, it starts over and ends again.
  anim->play("Open");
  EXPECT_EQ(anim->state("Open")->time, 0);
  run(0.6);
  EXPECT_EQ(probe->opened, 2);
}

TEST_F(AnimationTest, ClipsRunOnScaledTime) {
  anim->play("Open");
  engine.setTimeScale(0);
  run(1.0);
  EXPECT_TRUE(anim->isPlaying("Open"));
  EXPECT_EQ(anim->state("Open")->time, 0);
  engine.setTimeScale(2);
  // At double speed 0.26 seconds advance the clip by 0.52, just past its 0.5 length.
  run(0.26);
  EXPECT_FALSE(anim->isPlaying());
}

// With a negative speed, play starts at the clip's length and counts down: 0.5 falls to 0.3 after
// 0.2 seconds, and the next 0.4 take it to the start, where it is held at 0.
TEST_F(AnimationTest, NegativeSpeedPlaysBackwardsFromTheEnd) {
  AnimationState* s = anim->state("Open");
  s->speed = -1;
  ASSERT_TRUE(anim->play("Open"));
  EXPECT_FLOAT_EQ(s->time, 0.5f);
  run(0.2);
  EXPECT_NEAR(s->time, 0.3, 0.02);
  run(0.4);
  EXPECT_FALSE(anim->isPlaying("Open"));
  EXPECT_EQ(s->time, 0);
  EXPECT_EQ(probe->opened, 1);  // reaching the start is this clip's end
}

TEST_F(AnimationTest, PlayStopsOtherClipsAndKeepsAPlayingClipsTime) {
  anim->play("Idle");
  run(0.3);
  anim->play("Open");
  EXPECT_FALSE(anim->isPlaying("Idle"));
  EXPECT_EQ(anim->state("Idle")->time, 0);  // stopped clips rewind
  run(0.2);
  const float t = anim->state("Open")->time;
  // Playing a clip that is already running leaves its time alone; only one that has stopped starts
  // over.
  anim->play("Open");
  EXPECT_EQ(anim->state("Open")->time, t);

  EXPECT_FALSE(anim->play("Missing"));
  EXPECT_TRUE(Log::contains("animation: Door has no clip \"Missing\""));
  EXPECT_TRUE(anim->isPlaying("Open"));  // an unknown clip changes nothing

  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->state("Open")->time, 0);
}

// Idle is 1 second long and loops, so 1.5 seconds leave it at 0.5. During the 0.3 second fade both
// clips play, and after 0.1 + 0.25 = 0.35 seconds the old one has stopped.
TEST_F(AnimationTest, CrossFadeKeepsTheOldClipForTheFadeThenStopsIt) {
  AnimationState* idle = anim->state("Idle");
  idle->wrapLoop = true;
  anim->play("Idle");
  run(1.5);  // loops instead of ending
  EXPECT_TRUE(anim->isPlaying("Idle"));
  EXPECT_NEAR(idle->time, 0.5, 0.02);

  ASSERT_TRUE(anim->crossFade("Open", 0.3f));
  EXPECT_TRUE(anim->isPlaying("Open"));
  run(0.1);
  EXPECT_TRUE(anim->isPlaying("Idle"));
  EXPECT_GT(idle->weight, 0);
  EXPECT_LT(idle->weight, 1);
  EXPECT_NEAR(idle->time, 0.6, 0.02);  // still advancing while it fades
  run(0.25);
  EXPECT_FALSE(anim->isPlaying("Idle"));
  EXPECT_TRUE(anim->isPlaying("Open"));

  // With no fade time the old clip stops at once.
  anim->play("Idle");
  anim->crossFade("Open", 0);
  EXPECT_FALSE(anim->isPlaying("Idle"));
}

TEST(AnimationSceneTest, ClipsComeFromTheCatalogueAndTheDefaultPlaysOnEnable) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char dirTemplate[] = "/tmp/dc_anim_test_XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  // The catalogue gives each clip its length by name, and the scene files list only names.
  std::ofstream(dir / "assets.json") << R"({"animation": {"Open": 0.5, "Close": 0.25}})";
  std::ofstream(dir / "door.json") << R"({"objects": [{"name": "Door", "components": [
    {"type": "AnimEndProbe"},
    {"type": "Animation", "fields": {"clips": ["Open", "Close"], "defaultClip": "Close",
      "events": [{"clip": "Close", "method": "onClosed"}, {"clip": "Close", "method": "nobodyHome"}]}}]}]})";
  // "Nope" is not in the catalogue, so loading this scene has to fail.
  std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "Door", "components": [
    {"type": "Animation", "fields": {"clips": ["Open", "Nope"]}}]}]})";

  EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.assetsDir = dir;
  Engine engine(cfg);
  Log::clear();
  engine.runScene(engine.loader().loadSceneFile(dir / "door.json", "Door", 0));
  GameObject* door = engine.activeScene()->findPath("Door");
  auto* anim = door->getComponent<Animation>();
  EXPECT_TRUE(anim->isPlaying("Close"));
  EXPECT_FLOAT_EQ(anim->state("Open")->length, 0.5f);
  // Twenty frames are about 0.33 seconds, enough for the 0.25 second default clip to end. Of its
  // two end events, the one nobody takes is only logged, and onClosed still runs once.
  for (int i = 0; i < 20; ++i) engine.step(kDt);
  EXPECT_EQ(door->getComponent<AnimEndProbe>()->closed, 1);
  EXPECT_TRUE(Log::contains("no component takes \"nobodyHome\" at the end of \"Close\""));

  // The load must throw a SceneError that names the clip. If it returns instead, the line after it
  // records the failure.
  try {
    engine.loader().loadSceneFile(dir / "bad.json", "Bad", 1);
    ADD_FAILURE() << "an unknown clip loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown animation clip \"Nope\""), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dc
