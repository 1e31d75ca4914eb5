// The level timer on scenes built in code: the limit by saved level, the
// label's text, and running out of time.
#include <gtest/gtest.h>

#include <string>

#include "career/level_time.h"
#include "controls/code_scene.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

class Timer : public CodeScene {
 protected:
  static EngineConfig withBuildList() {
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    return c;
  }
  // A timer with its label, the scene's own limit `sceneTime`, under a saved
  // "level" (none when `level` is null).
  LevelTime* timer(float sceneTime, const int* level, const EngineConfig& config = EngineConfig::codeOnly()) {
    open(config);
    if (level) Prefs::setInt(keys::level, *level);
    GameObject* g = obj("Timer");
    label = g->addComponent<Text>();
    auto* t = g->addComponent<LevelTime>();
    t->levelTime = sceneTime;
    return t;
  }
  static std::string textFor(float seconds) {
    LevelTime t;
    t.levelTime = seconds;
    t.calculateTimeValeus();
    char buf[LevelTime::kTextCapacity];
    return std::string(t.formatText(buf));
  }
  Text* label = nullptr;
};

// The limit of each saved level; outside 0..10 the scene's own stays. The
// limit goes to "Time" in whole seconds.
TEST_F(Timer, LimitBySavedLevelIsStoredWhole) {
  struct Case {
    int level;
    float expected;
  };
  const Case cases[] = {{0, 1000}, {1, 150}, {2, 150}, {3, 180},  {4, 210},    {5, 240},   {6, 300},
                        {7, 400},  {8, 500}, {9, 550}, {10, 600}, {11, 77.9f}, {-1, 77.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelTime* t = timer(77.9f, &c.level);
    run();
    EXPECT_NEAR(t->levelTime, c.expected - frameTime(), 1e-3);
    EXPECT_EQ(Prefs::getInt(keys::Time, -5), static_cast<int>(c.expected));
  }
  // No saved level reads as level 0.
  LevelTime* t = timer(5, nullptr);
  run();
  EXPECT_NEAR(t->levelTime, 1000 - frameTime(), 1e-3);
}

// Hours and minutes appear only when above one; each part is its integer
// part, not reduced: 3700 s is 1 hour, 61 minutes and 40 seconds.
TEST_F(Timer, TextOfTheTimeLeft) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{150, "2:30"},     {149.5f, "2:29"}, {60, "0"},     {61, "1:1"}, {119, "1:59"},
                        {3700, "1:61:40"}, {3600, "60:0"},   {59.9f, "59"}, {0.4f, "0"}, {7261, "2:121:1"}};
  for (const Case& c : cases) EXPECT_EQ(textFor(c.seconds), c.text) << c.seconds;
}

// The label follows the countdown on game time; a frozen game holds it.
TEST_F(Timer, LabelCountsDownOnGameTime) {
  const int level = 1;
  LevelTime* t = timer(0, &level);
  run();
  EXPECT_EQ(label->text, "2:29");
  seconds(30);
  EXPECT_EQ(label->text, "1:59");
  Time::setTimeScale(0);
  seconds(10);
  EXPECT_EQ(label->text, "1:59");
  EXPECT_NEAR(t->levelTime, 120 - frameTime(), 1e-2);
}

// Running out stores "falied", saved, and the game-over scene follows,
// naming the cause; until then nothing is stored.
TEST_F(Timer, RunningOutRecordsTheFailureAndLoadsGameOver) {
  const int level = 11;
  timer(1, &level, withBuildList());
  run();
  seconds(0.9);
  EXPECT_FALSE(Prefs::hasKey(keys::levelState));
  EXPECT_EQ(engine->activeScene()->name(), "Test");
  seconds(0.2);
  EXPECT_EQ(Prefs::getString(keys::levelState), "falied");
  EXPECT_EQ(engine->activeScene()->name(), ids::scene::GameOver);
  steps(1);
  const GameObject* message = engine->activeScene()->findPath("Canvas/Result/FailedPanel/Message");
  ASSERT_TRUE(message && message->activeInHierarchy());
  EXPECT_EQ(message->getComponent<Text>()->text, "Time ran out");
}

}  // namespace
}  // namespace dc::test
