// GameManager: launch counter, rated flag, the singleton; the saved-key defaults.
#include "state/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_configurations.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"

namespace dc {
namespace {

// Each test gets an Engine of its own, built from code-only config. SetUp clears the game
// constants and the log, then runs an empty scene; its name, Test, is what the launch test expects
// in the log line.
struct GameStateTest : ::testing::Test {
  Engine engine{EngineConfig::codeOnly()};
  void SetUp() override {
    GameConstants::resetToInitialValues();
    Log::clear();
    engine.runScene(std::make_unique<Scene>("Test", 0));
  }
};

// Nothing is stored yet, so a getInt with no fallback must give 0 and a getString an empty string.
// The unlocked level count passes its own fallback, so it reads 1 instead.
TEST_F(GameStateTest, EmptyStoreReadsTheDefaults) {
  for (const char* k : {keys::TermsShown, keys::userConsent, keys::gamecountkey, keys::CompletedLevels,
                        keys::Tutorial_Start, keys::level, keys::Truck})
    EXPECT_EQ(Prefs::getInt(k), 0) << k;
  EXPECT_FALSE(Prefs::hasKey(keys::InfoShown));
  EXPECT_EQ(Prefs::getString(keys::Rateuskey), "");
  EXPECT_EQ(Prefs::getInt(keys::unlockedLevelsKey, GameConfigurations::UnlockedLevelsAtStart), 1);
}

// Each round makes a new manager and steps a frame so that it starts. Its counter and the stored
// key must both equal the round's number, 1 to 10.
TEST_F(GameStateTest, EveryStartCountsOneLaunch) {
  for (int launch = 1; launch <= 10; ++launch) {
    auto* gm = GameObject::create("Scene GM")->addComponent<GameManager>();
    engine.step(1.0 / 60);
    EXPECT_EQ(gm->GameCounter(), launch);
    EXPECT_EQ(Prefs::getInt(keys::gamecountkey), launch);
    // The step after destroy lets the old manager go before the next round makes another.
    GameObject::destroy(&gm->gameObject());
    engine.step(1.0 / 60);
  }
  EXPECT_FALSE(engine.prefs().dirty()) << "the counter is saved explicitly";
  EXPECT_TRUE(Log::contains("GameManager StartCalled From Scene: Test"));
  EXPECT_TRUE(Log::contains("Loading Persistant Properites of GameManger"));
}

// One more than the largest int would be signed overflow, which is undefined in C++, so the count
// has to hold there, in the manager and in the store.
TEST_F(GameStateTest, TheLaunchCounterStopsAtTheLargestInt) {
  Prefs::setInt(keys::gamecountkey, std::numeric_limits<int>::max());
  auto* gm = GameObject::create("GM")->addComponent<GameManager>();
  gm->LoadPersistantProperites();
  EXPECT_EQ(gm->GameCounter(), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::getInt(keys::gamecountkey), std::numeric_limits<int>::max());
}

// The match is case-sensitive: TRUE counts as not rated, just like an empty value.
TEST_F(GameStateTest, OnlyTheExactStringTrueCountsAsRated) {
  struct Case {
    const char* stored;
    bool rated;
  } cases[] = {{"true", true}, {"TRUE", false}, {"yes", false}, {"", false}};
  for (const auto& c : cases) {
    Prefs::setString(keys::Rateuskey, c.stored);
    auto* gm = GameObject::create("GM")->addComponent<GameManager>();
    gm->LoadPersistantProperites();
    EXPECT_EQ(gm->rated(), c.rated) << c.stored;
  }
  // No load is called on this manager, so the flag and the stored string must both come from
  // Rateus itself.
  auto* gm = GameObject::create("GM")->addComponent<GameManager>();
  Prefs::setString(keys::Rateuskey, "");
  gm->Rateus();
  EXPECT_TRUE(gm->rated());
  EXPECT_EQ(Prefs::getString(keys::Rateuskey), "true");
}

TEST_F(GameStateTest, InstanceIsOneObjectThatSurvivesLoads) {
  GameManager* a = GameManager::instance();
  GameManager* b = GameManager::instance();
  EXPECT_EQ(a, b);
  EXPECT_TRUE(GameManager::isActive());
  EXPECT_EQ(a->gameObject().name(), "_gamemanager");
  engine.runScene(std::make_unique<Scene>("Next", 1));
  EXPECT_EQ(GameManager::instance(), a);
  int count = 0;
  // Equal pointers alone would not reveal a second object of the same name, so the objects are
  // counted too.
  engine.forEachObject([&](GameObject& g) { count += g.name() == "_gamemanager"; });
  EXPECT_EQ(count, 1);
}

TEST_F(GameStateTest, UnlockedLevelsDefaultToOne) {
  auto* gm = GameObject::create("GM")->addComponent<GameManager>();
  gm->LoadPersistantProperites();
  EXPECT_EQ(gm->unlockedLevels(), 1);
  // The same manager loads again, so the second load must read the store afresh: 1 becomes 4.
  Prefs::setInt(keys::unlockedLevelsKey, 4);
  gm->LoadPersistantProperites();
  EXPECT_EQ(gm->unlockedLevels(), 4);
}

}  // namespace
}  // namespace dc
