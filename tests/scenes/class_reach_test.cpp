// Every registered class of the game stands on some object of some scene a
// player opens: each scene of the build list is opened as the menus open it
// (the career at each of its levels, the towing job at each saved level, the
// proving ground and free mode with each vehicle, the rest once), started
// (one frame, so prefabs and what starts make are built), and the classes of
// the components on all its objects, active or not, are gathered. A game
// class that none of them holds is built and tested and never met.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_manager.h"
#include "frontend/game_mode_script.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

// Game classes that no scene holds, on purpose.
struct Exemption {
  std::string_view name;
  std::string_view why;
};
constexpr Exemption kExempt[] = {
    {"GameConstants", "the game state that crosses scenes: static fields, read by the state dump, never on an object"},
};

struct Opening {
  std::string scene;
  std::string_view mode = ids::mode::Free;
  int level = 0;    // the saved "level"; in the career the level number
  int vehicle = 0;  // GameConstants::vehicle
};

std::vector<Opening> openings() {
  std::vector<Opening> out;
  for (int n = 1; n <= 10; ++n) out.push_back({std::string(ids::scene::CareerMode), ids::mode::Career, n});
  for (int v = 0; v < 4; ++v) out.push_back({std::string(ids::scene::FreeMode), ids::mode::Free, 0, v});
  for (int level = 0; level <= 10; ++level) out.push_back({std::string(ids::scene::Towing), ids::mode::Free, level});
  for (int v = 0; v < 6; ++v) out.push_back({std::string(ids::scene::ProvingGround), ids::mode::Free, 0, v});
  for (std::string_view s : {ids::scene::Splash, ids::scene::MainMenu, ids::scene::GameMode, ids::scene::LevelSelection,
                             ids::scene::GameOver, ids::scene::CheckpointRun, ids::scene::CraneSite})
    out.push_back({std::string(s)});
  return out;
}

// The game's classes are registered under src/, outside the runtime
// (src/platform/); tests register their own fixtures elsewhere.
bool isGameClass(const ClassInfo& c) {
  const std::string& f = c.registeredIn;
  return f.find("src/") != std::string::npos && f.find("src/platform/") == std::string::npos;
}

// Held, or the registered base of a held class (a base is met in its
// subclasses: the drive script's, the steering dial's).
bool met(const ClassInfo& c, const std::set<const ClassInfo*>& held) {
  return std::any_of(held.begin(), held.end(), [&](const ClassInfo* h) { return h->isA(c); });
}

bool exempt(std::string_view name) {
  return std::any_of(std::begin(kExempt), std::end(kExempt), [&](const Exemption& e) { return e.name == name; });
}
class ClassReach : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    GameModeScript::CurrentMode = 0;
    AdsManager::Instance.reset();
    Log::setCapture(false);
  }
  void TearDown() override {
    Log::setCapture(true);
    Log::clear();
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
  }
};

TEST_F(ClassReach, EveryGameClassStandsInSomeSceneAPlayerOpens) {
  const TypeRegistry& registry = TypeRegistry::instance();
  std::set<const ClassInfo*> held;
  for (const Opening& o : openings()) {
    GameConstants::resetToInitialValues();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    Engine engine(c);
    engine.prefs().setInt(keys::level, o.level);
    const bool career = o.mode == ids::mode::Career;
    GameConstants::gameMode = o.mode;
    GameConstants::loadedLevel = career ? o.level - 1 : 0;
    GameConstants::vehicle = o.vehicle;
    const auto error = engine.loadSceneNow(o.scene);
    ASSERT_FALSE(error) << o.scene << ": " << error->what();
    engine.step(0.02);
    engine.forEachObject([&](GameObject& g) {
      for (const auto& up : g.components())
        if (const ClassInfo* info = registry.find(typeid(*up))) held.insert(info);
    });
  }

  std::string missing, stale;
  for (const ClassInfo* c : registry.all()) {
    if (!isGameClass(*c) || c->name.empty()) continue;
    const bool isHeld = met(*c, held);
    const bool listed = exempt(c->name);
    if (!isHeld && !listed) missing += " " + c->name;
    if (isHeld && listed) stale += " " + c->name;
  }
  EXPECT_TRUE(missing.empty()) << "game classes no scene holds:" << missing;
  EXPECT_TRUE(stale.empty()) << "exempted, yet a scene holds them (drop them from the exemptions):" << stale;
}

}  // namespace
}  // namespace dc::test
