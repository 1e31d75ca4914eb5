// The ad manager against the simulated ad network: start-up, the floor walk of
// every placement, the interstitial sequence, rewards, and callbacks that
// must not reach a destroyed manager.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/runtime.h"

namespace dc {
namespace {

using adnet::AdPosition;

// One step is a sixtieth of a second; advance() turns seconds into a whole number of these.
constexpr double kDt = 1.0 / 60;

// Records what AdsManager::Instance reads when its start() runs.
class InstanceProbe : public Component {
 public:
  void start() override { sawManager = static_cast<bool>(AdsManager::Instance); }
  bool sawManager = false;
};
// Registered so that a scene file can name the probe as a component type; it has no fields to
// load.
DC_REGISTER(InstanceProbe, c) {}

// The network's own lines in the order they were logged. rfind() at position 0 is a prefix test,
// so a message that mentions the network further in is not taken.
std::vector<std::string> adnetLines() {
  std::vector<std::string> out;
  for (const auto& l : Log::lines())
    if (l.text.rfind("adnet: ", 0) == 0) out.push_back(l.text);
  return out;
}
// Everything else: the manager's own messages.
std::vector<std::string> managerLines() {
  std::vector<std::string> out;
  for (const auto& l : Log::lines())
    if (l.text.rfind("adnet: ", 0) != 0) out.push_back(l.text);
  return out;
}
// Compares whole lines, so a text that is only part of a longer message does not count.
int exactCount(const std::string& text) {
  const auto lines = managerLines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}
// Real time at which a line was first written, or NaN.
double timeOf(const std::string& text) {
  for (const auto& l : Log::lines())
    if (l.text == text) return l.time;
  // NaN fails every EXPECT_NEAR, so a line that was never written cannot pass as one written at
  // time 0.
  return std::nan("");
}

// Distinct ids per placement and floor; the network fills by the trailing floor.
AdIds floorIds() {
  AdIds ids;
  for (int f = 0; f < 3; ++f) {
    // The floor is the last part of the id: f = 1 gives "dustcart/android/banner/1". The "No fill"
    // messages expected further down name the same number.
    const std::string n = "/" + std::to_string(f);
    ids.BannerAdIds[f] = "dustcart/android/banner" + n;
    ids.RectBannerAdIds[f] = "dustcart/android/rect" + n;
    ids.InterstitialAdIds[f] = "dustcart/android/interstitial" + n;
    ids.RewardedAdIDs[f] = "dustcart/android/rewarded" + n;
    ids.AppOpenIds[f] = "dustcart/android/appopen" + n;
  }
  // The two initial positions differ, so a banner placed by the other one's setting is noticed.
  ids.initialBannerPosition = AdPosition::Top;
  ids.initialRectBannerPosition = AdPosition::BottomLeft;
  return ids;
}

// Gives each test its own engine and ad network. Time moves only when a test steps the engine, so
// the waits are counted in steps and come out the same on every run.
class AdsManagerTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process; lines left by an earlier test would spoil the counts
  // and the exact lists compared here.
  void SetUp() override { Log::clear(); }
  void TearDown() override {
    // The engine goes first, so that lines written while it shuts down are cleared too.
    engine.reset();
    Log::clear();
  }

  // The splash scene: the manager with its hidden Adload panel as a child.
  // `configure` runs before the manager's start.
  AdsManager* boot(int fillFloor, const std::function<void(AdsManager&)>& configure = {}) {
    EngineConfig cfg;
    cfg.loadBuildList = false;
    cfg.adFillFloor = fillFloor;
    engine.reset();  // one engine at a time: each restores the one before it
    engine = std::make_unique<Engine>(cfg);
    auto scene = std::make_unique<Scene>("Splash", 0);
    GameObject* go = scene->addRoot(std::make_unique<GameObject>("AdsManager"));
    adload = scene->addRoot(std::make_unique<GameObject>("Adload"));
    adload->setParent(go, false);
    // Inactive from the start, because the tests read the panel's active state to tell whether an
    // interstitial sequence is under way.
    adload->setActive(false);
    auto* m = go->addComponent<AdsManager>();
    m->testModeAds = false;
    m->showLogs = true;
    m->adIds = floorIds();
    m->Adload = adload;
    // Comes last, so that a test's own settings win over the defaults above, and before the scene
    // runs, because start() already acts on fields such as testModeAds.
    if (configure) configure(*m);
    engine->runScene(std::move(scene));
    engine->step(kDt);
    // The engine owns the manager through its scene: the pointer is good until the object is
    // destroyed or the engine is replaced.
    return m;
  }
  // Initialises and waits until every first-round outcome has arrived.
  AdsManager* bootInitialised(int fillFloor) {
    AdsManager* m = boot(fillFloor);
    m->InitializeAds();
    // Other tests find the network initialised but its loads still pending at 0.6 s; 1.1 s is past
    // both. Retries on higher floors would need longer.
    advance(1.1);
    return m;
  }
  void advance(double seconds) {
    // Rounded rather than cut off: 1.1 s is 66 steps, and a quotient landing just under 66 would
    // otherwise lose one.
    for (long i = std::lround(seconds / kDt); i > 0; --i) engine->step(kDt);
  }
  adnet::Network& net() { return engine->adNetwork(); }

  std::unique_ptr<Engine> engine;
  // Points into the engine's scene. boot() sets it anew, and it is stale once the engine is reset.
  GameObject* adload = nullptr;
};

// The first manager takes Instance and moves to the persistent scene, so it lives through a scene
// change; destroying it empties Instance again.
TEST_F(AdsManagerTest, StartClaimsInstanceAndSurvivesSceneLoads) {
  AdsManager* m = boot(0);
  EXPECT_TRUE(m->remoteSettings);
  EXPECT_EQ(AdsManager::Instance.get(), m);
  EXPECT_EQ(m->gameObject().scene(), &engine->persistentScene());
  EXPECT_EQ(m->Adload.get(), adload);

  // A second manager keeps the first as Instance.
  GameObject* second = GameObject::create("AdsManager2");
  second->addComponent<AdsManager>();
  EXPECT_EQ(AdsManager::Instance.get(), m);

  engine->runScene(std::make_unique<Scene>("Menu", 1));
  engine->step(kDt);
  EXPECT_EQ(AdsManager::Instance.get(), m);
  // The panel is the manager's child and has to survive the scene change with it, or this Ref
  // would be empty.
  EXPECT_TRUE(m->Adload);

  GameObject::destroy(&m->gameObject());
  // One step is given for the destruction to take effect before Instance is read.
  engine->step(kDt);
  EXPECT_FALSE(AdsManager::Instance);
}

// start() has to overwrite the ids that boot() filled in, on all three floors, with the one test
// id of the placement for the chosen platform.
TEST_F(AdsManagerTest, TestModeReplacesEveryFloorWithThePlatformsTestIds) {
  struct Case {
    bool android;
    const char *banner, *interstitial, *rewarded, *appOpen;
  } cases[] = {
      {true, "test/android/banner", "test/android/interstitial", "test/android/rewarded", "test/android/appopen"},
      {false, "test/ios/banner", "test/ios/interstitial", "test/ios/rewarded", "test/ios/appopen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.android ? "android" : "ios");
    AdsManager* m = boot(0, [&](AdsManager& a) {
      a.testModeAds = true;
      a.isAndroid = c.android;
    });
    for (int f = 0; f < 3; ++f) {
      EXPECT_EQ(m->adIds.BannerAdIds[f], c.banner);
      // The rect banner has no test id of its own and takes the banner's.
      EXPECT_EQ(m->adIds.RectBannerAdIds[f], c.banner);
      EXPECT_EQ(m->adIds.InterstitialAdIds[f], c.interstitial);
      EXPECT_EQ(m->adIds.RewardedAdIDs[f], c.rewarded);
      EXPECT_EQ(m->adIds.AppOpenIds[f], c.appOpen);
    }
    engine.reset();
  }
}

// Sets the manager up from JSON instead of code: nested ids, enum names and an object path all
// have to be in place by the time start() runs.
TEST_F(AdsManagerTest, SceneFileConfiguresTheManagerBeforeOtherStarts) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("dc_ads_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "splash.json";
  // The probe is listed ahead of the manager, which is the harder order: Instance must already be
  // set when the probe starts. The file overrides a single test id, so the other placements show
  // the built-in ones.
  std::ofstream(file) << R"({"objects": [
      {"name": "Probe", "components": [{"type": "InstanceProbe"}]},
      {"name": "AdsManager", "components": [{"type": "AdsManager", "fields": {
          "testModeAds": true, "isAndroid": false, "showLogs": true, "Adload": "AdsManager/Adload",
          "testIds": {"iosInterstitial": "custom/ios/interstitial"},
          "adIds": {"initialBannerPosition": "BottomRight", "initialRectBannerPosition": "Center",
                    "BannerAdIds": ["b0", "b1", "b2"]}}}],
       "children": [{"name": "Adload", "active": false}]}]})";
  // boot() builds its scene in code, so this test makes its own engine. The fill floor can stay at
  // its default, as no ad is ever requested here.
  EngineConfig cfg;
  cfg.loadBuildList = false;
  engine = std::make_unique<Engine>(cfg);
  std::unique_ptr<Scene> scene;
  try {
    scene = engine->loader().loadSceneFile(file, "Splash", 0);
  } catch (const SceneError& e) {
    // FAIL() returns from the test, so the folder has to be removed before it.
    std::filesystem::remove_all(dir);
    FAIL() << e.what();
  }
  std::filesystem::remove_all(dir);
  // Looked up before the scene is handed over. Moving the unique_ptr passes on ownership and
  // leaves the objects where they are, so the pointer stays good.
  GameObject* probe = scene->findPath("Probe");
  engine->runScene(std::move(scene));
  engine->step(kDt);

  AdsManager* m = AdsManager::Instance.get();
  ASSERT_TRUE(m);
  EXPECT_TRUE(probe->getComponent<InstanceProbe>()->sawManager);
  EXPECT_EQ(m->adIds.initialBannerPosition, AdPosition::BottomRight);
  EXPECT_EQ(m->adIds.initialRectBannerPosition, AdPosition::Center);
  // Shows that the nested override was read before test mode copied the ids to the floors.
  EXPECT_EQ(m->adIds.InterstitialAdIds[2], "custom/ios/interstitial");
  EXPECT_EQ(m->adIds.BannerAdIds[0], "test/ios/banner");  // test mode wins over the listed ids
  ASSERT_TRUE(m->Adload);
  EXPECT_EQ(m->Adload->parent(), &m->gameObject());
  EXPECT_FALSE(m->Adload->activeSelf());

  // Writes the field back out through the registry: positions must come out as names, not numbers,
  // and the id arrays must keep all three floors.
  const Json dump = m->classInfo().findField("adIds")->write(*m);
  EXPECT_EQ(dump["initialBannerPosition"], "BottomRight");
  EXPECT_EQ(dump["initialRectBannerPosition"], "Center");
  EXPECT_EQ(dump["RewardedAdIDs"].size(), 3u);
}

// Before InitializeAds() a show call logs one line and changes nothing, and a load call does not
// even log. The seven show calls below therefore give seven lines and the two load calls none.
TEST_F(AdsManagerTest, NothingIsRequestedBeforeInitialisation) {
  AdsManager* m = boot(0);
  int rewards = 0;
  Log::clear();
  m->ShowSmartBanner();
  m->ShowSmartBanner(AdPosition::Bottom);
  m->ShowRectBanner();
  m->ShowRectBanner(AdPosition::Center);
  m->ShowInterstatialCoroutine();
  m->ShowRewardedAd([&] { ++rewards; });
  m->ShowRewardedAd();
  m->LoadInterstitial();
  m->LoadRewarded();
  // Longer than a first round of loads takes, so a request that was only put off would show up as
  // well.
  advance(2);

  EXPECT_TRUE(adnetLines().empty());
  const std::vector<std::string> expected = {
      "Show Smart Banner : Vexia not initialzied.",
      "Show Smart Banner : Vexia not initialzied.",
      "Rect Banner : Vexia not initialzied.",
      "Rect Banner : Vexia not initialzied.",
      "Vexia not initialzied.",
      "Vexia not initialzied.",
      "Vexia not initialzied.",
  };
  EXPECT_EQ(managerLines(), expected);
  EXPECT_FALSE(m->isBannerShowing);
  EXPECT_FALSE(m->isRectBannerShowing);
  EXPECT_FALSE(m->isInterstitialCalled);
  EXPECT_FALSE(adload->activeSelf());
  EXPECT_FALSE(m->IsRewardedAdLoaded());
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, InitialisingLoadsAllFourPlacements) {
  AdsManager* m = boot(0);
  Log::clear();
  m->InitializeAds();
  advance(1.1);

  // Pins the order as well as the content. All four requests go out before the first answer, each
  // banner is hidden right after its own request so that it cannot appear on loading, and the
  // answers come back in the order of the requests.
  const std::vector<std::string> expected = {
      "adnet: initialize",          "adnet: load banner",     "adnet: hide banner", "adnet: load interstitial",
      "adnet: load rewarded",       "adnet: load rect",       "adnet: hide rect",   "adnet: loaded banner",
      "adnet: loaded interstitial", "adnet: loaded rewarded", "adnet: loaded rect",
  };
  EXPECT_EQ(adnetLines(), expected);
  EXPECT_TRUE(m->isAdNetworkInitialized);
  EXPECT_TRUE(m->isRectBannerLoaded);
  EXPECT_TRUE(m->isLoadRequestSent);
  EXPECT_FALSE(m->isBannerShowing);
  EXPECT_FALSE(m->isRectBannerShowing);
  EXPECT_TRUE(m->IsRewardedAdLoaded());
  ASSERT_TRUE(m->intersitialAdObject);
  EXPECT_TRUE(m->intersitialAdObject->canShowAd());
  ASSERT_TRUE(m->smallBannerAdObject);
  ASSERT_TRUE(m->rectBannerAdObject);
  EXPECT_EQ(m->smallBannerAdObject->unitId(), "dustcart/android/banner/0");
  EXPECT_EQ(m->smallBannerAdObject->size(), adnet::AdSize::SmartBanner);
  EXPECT_EQ(m->rectBannerAdObject->unitId(), "dustcart/android/rect/0");
  EXPECT_EQ(m->rectBannerAdObject->size(), adnet::AdSize::MediumRectangle);
  EXPECT_EQ(m->rectBannerAdObject->position(), AdPosition::BottomLeft);
  // Loaded but hidden until asked for.
  EXPECT_FALSE(m->smallBannerAdObject->visible());
  EXPECT_FALSE(m->rectBannerAdObject->visible());
  EXPECT_EQ(exactCount("Requesting Smart Banner at floor0"), 1);
  EXPECT_EQ(exactCount("Rect Banner loaded at Floor 0"), 1);
}

// Show and hide must move the network's view and the manager's flag together, so both are checked
// after each call.
TEST_F(AdsManagerTest, BannersShowAndHide) {
  AdsManager* m = bootInitialised(0);
  auto& banner = *m->smallBannerAdObject;
  auto& rect = *m->rectBannerAdObject;

  m->ShowSmartBanner();
  EXPECT_TRUE(banner.visible());
  EXPECT_EQ(banner.position(), AdPosition::Top);
  EXPECT_TRUE(m->isBannerShowing);

  m->ShowRectBanner(AdPosition::Center);
  EXPECT_TRUE(rect.visible());
  EXPECT_EQ(rect.position(), AdPosition::Center);
  EXPECT_TRUE(m->isRectBannerShowing);
  // Without a position the rect banner returns to its initial corner and does not stay where the
  // last call put it.
  m->ShowRectBanner();
  EXPECT_EQ(rect.position(), AdPosition::BottomLeft);
  EXPECT_EQ(exactCount("Show Rect Banner."), 2);

  m->HideSmartBanner();
  m->HideRectBanner();
  EXPECT_FALSE(banner.visible());
  EXPECT_FALSE(rect.visible());
  EXPECT_FALSE(m->isBannerShowing);
  EXPECT_FALSE(m->isRectBannerShowing);
  EXPECT_EQ(exactCount("Hide Smart Banner Ad"), 1);
  EXPECT_EQ(exactCount("Hide Rect Banner."), 1);

  // With a position the banner goes to the top right; that one line reaches
  // the log even while the manager's own messages are off.
  m->showLogs = false;
  // Cleared after the switch, so that the exact comparison below covers these two calls only.
  Log::clear();
  m->ShowSmartBanner(AdPosition::BottomLeft);
  m->HideSmartBanner();
  EXPECT_EQ(managerLines(), std::vector<std::string>{"the postition is BottomLeft"});
  EXPECT_EQ(banner.position(), AdPosition::TopRight);
  EXPECT_FALSE(m->isBannerShowing);
}

TEST_F(AdsManagerTest, HideRectBannerBeforeItLoadsOnlyClearsTheFlag) {
  AdsManager* m = boot(0);
  m->InitializeAds();
  advance(0.6);  // initialised, loads still pending
  ASSERT_TRUE(m->isAdNetworkInitialized);
  ASSERT_FALSE(m->isRectBannerLoaded);
  // Set by hand, so that finding it false below is the work of HideRectBanner() and not just its
  // starting value.
  m->isRectBannerShowing = true;
  Log::clear();
  m->HideRectBanner();
  EXPECT_TRUE(adnetLines().empty());
  EXPECT_FALSE(m->isRectBannerShowing);
  EXPECT_EQ(managerLines(), std::vector<std::string>{"Hide Rect Banner."});

  // Asking to show it meanwhile requests nothing more: one request is out.
  m->ShowRectBanner();
  EXPECT_TRUE(adnetLines().empty());
  EXPECT_EQ(exactCount("Rect Banner not loaded."), 1);
}

// A failed load asks for the next floor until one fills or floor 2 has failed. With fill floor 1,
// floor 0 fails and floor 1 loads, which makes two requests per placement. With fill floor 3
// nothing fills: three requests are made and the floor ids stay at 2.
TEST_F(AdsManagerTest, FailedLoadsWalkUpTheFloors) {
  const std::string noFill2 = "No fill for unit dustcart/android/rewarded/2 (floor 2 below fill floor 3)";
  struct Case {
    int fillFloor;
    int requests;  // per placement
    std::vector<std::string> lines;
  } cases[] = {
      {0,
       1,
       {"Requesting Smart Banner at floor0", "Rect Banner loaded at Floor 0", "Interstitial Ad Loaded at floor 0",
        "Requesting rewarded ad at floor 0", "Rewarded ad loaded at floor 0"}},
      {1,
       2,
       {"Requesting Smart Banner at floor0", "Smart Banner failed to load at Floor 0",
        "Requesting Smart Banner at floor1", "Requesting Rect Banner at Floor 0",
        "Rect Banner failed to load at Floor 0", "Requesting Rect Banner at Floor 1", "Rect Banner loaded at Floor 1",
        "Interstitial Ad failed to load at floor 0, requesting again.", "Interstitial Ad Loaded at floor 1",
        "Rewarded Ad failed to load at floor 0. Reason: No fill for unit dustcart/android/rewarded/0 "
        "(floor 0 below fill floor 1)",
        "Rewarded ad loaded at floor 1"}},
      {3,
       3,
       {"Smart Banner failed to load at Floor 2", "Smart Banner Ad not available!",
        "Rect Banner failed to load at Floor 2", "Rect Banner Ad not available!",
        "Interstitial Ad failed to load at floor 1, requesting again.", "Interstitial Ad failed to load.",
        "Requesting rewarded ad at floor 2", "Rewarded ad not available: " + noFill2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fill floor " + std::to_string(c.fillFloor));
    Log::clear();
    AdsManager* m = boot(c.fillFloor);
    m->InitializeAds();
    // Up to three rounds run one after another in this time; pendingCount() below confirms that
    // none is still out.
    advance(3);

    for (const char* placement : {"banner", "rect", "interstitial", "rewarded"})
      EXPECT_EQ(Log::count(std::string("adnet: load ") + placement), c.requests) << placement;
    // The walk starts at floor 0, so the floor reached is one less than the number of requests.
    const int floor = c.requests - 1;
    EXPECT_EQ(m->bannerFloorId, floor);
    EXPECT_EQ(m->rectBannerFloorId, floor);
    EXPECT_EQ(m->intersitialFloorId, floor);
    EXPECT_EQ(m->rewardedFloorId, floor);
    for (const auto& line : c.lines) EXPECT_EQ(exactCount(line), 1) << line;
    EXPECT_EQ(net().pendingCount(), 0u);

    // Failed smart views stay with the network; failed rect views are destroyed.
    std::vector<std::string> views;
    for (const auto& v : net().banners()) views.push_back(v->unitId());
    std::vector<std::string> expectedViews;
    // Smart views pile up while only the last rect view remains: for fill floor 1 the list is
    // banner/0, banner/1, rect/1.
    for (int f = 0; f <= floor; ++f) expectedViews.push_back("dustcart/android/banner/" + std::to_string(f));
    expectedViews.push_back("dustcart/android/rect/" + std::to_string(floor));
    EXPECT_EQ(views, expectedViews);

    // The floors are 0 to 2, so a fill floor of 3 is out of reach.
    const bool filled = c.fillFloor <= 2;
    EXPECT_EQ(m->isRectBannerLoaded, filled);
    EXPECT_EQ(m->IsRewardedAdLoaded(), filled);
    // After the last failure no interstitial object is left behind, so a test for null is enough
    // to tell that there is no ad.
    EXPECT_EQ(static_cast<bool>(m->intersitialAdObject), filled);
    if (!filled) {
      // The rect banner is never requested again this run.
      const int before = Log::count("adnet: load rect");
      m->ShowRectBanner();
      advance(1);
      EXPECT_EQ(Log::count("adnet: load rect"), before);
      EXPECT_EQ(exactCount("Rect Banner not loaded."), 1);
    }
    engine.reset();
  }
}

// Runs once at normal speed and once with game time stopped. Both passes must give the same
// timings, because a paused game still has to get through the ad sequence and lose the panel.
TEST_F(AdsManagerTest, InterstitialSequenceRunsOnRealTime) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    AdsManager* m = bootInitialised(0);
    m->ShowSmartBanner();
    engine->setTimeScale(scale);
    Log::clear();
    const double t0 = engine->realtime();
    m->ShowInterstatialCoroutine();

    // These effects belong to the call itself: no step has run yet, but the panel is up, the
    // banner is down and the flag is set.
    EXPECT_TRUE(adload->activeSelf());
    EXPECT_TRUE(m->isInterstitialCalled);
    EXPECT_FALSE(m->isBannerShowing);
    EXPECT_FALSE(m->smallBannerAdObject->visible());
    EXPECT_EQ(exactCount("Intersitial ad showing"), 1);

    double hiddenAt = std::nan("");
    // The limit ends the wait if the panel never goes away; hiddenAt then stays NaN and the check
    // below fails.
    while (engine->realtime() < t0 + 6.5) {
      // Read before the step, so hiddenAt is the time at which the hiding step began.
      const double now = engine->realtime();
      engine->step(kDt);
      if (!adload->activeSelf()) {
        hiddenAt = now;
        break;
      }
    }
    // 2.8 s is 168 steps and 5.6 s is 336, so both moments fall on a step and the tolerance has to
    // cover rounding only.
    EXPECT_NEAR(timeOf("adnet: show interstitial") - t0, 2.8, 1e-6);
    EXPECT_EQ(Log::count("adnet: show interstitial"), 1);
    EXPECT_NEAR(hiddenAt - t0, 5.6, 1e-6);
    EXPECT_EQ(m->countTime, 0.0f);
    // The flag is cleared by a delayed call on game time: not while paused.
    EXPECT_EQ(m->isInterstitialCalled, scale == 0.0f);

    // The ad closes by itself 4 s after it went up; a new one is requested.
    advance(1.5);
    // The ad went up at 2.8 s and closes at 6.8 s. The loop ended near 5.6 s, so 1.5 s more
    // reaches about 7.1 s: closed, with the new request sent but not yet waited for.
    EXPECT_EQ(exactCount("Interstitial Ad closed."), 1);
    EXPECT_EQ(Log::count("adnet: load interstitial"), 1);
    advance(0.6);
    ASSERT_TRUE(m->intersitialAdObject);
    EXPECT_TRUE(m->intersitialAdObject->canShowAd());
    engine.reset();
  }
}

// Three reasons to turn down a show call, told apart by what they leave behind: a message and a
// new request, a message alone, or nothing at all.
TEST_F(AdsManagerTest, InterstitialRefusals) {
  // Initialised, loads still pending: not loaded yet, so one more is requested.
  AdsManager* m = boot(0);
  m->InitializeAds();
  advance(0.6);
  Log::clear();
  m->ShowInterstatialCoroutine();
  EXPECT_EQ(managerLines(), std::vector<std::string>{"Intersitial ad not loaded."});
  EXPECT_EQ(adnetLines(), std::vector<std::string>{"adnet: load interstitial"});
  EXPECT_FALSE(m->isInterstitialCalled);
  EXPECT_FALSE(adload->activeSelf());

  // Blocked by remote settings: nothing at all.
  advance(1);
  m->remoteSettings = false;
  Log::clear();
  m->ShowInterstatialCoroutine();
  EXPECT_EQ(managerLines(), std::vector<std::string>{"Ad blocked from remote settings."});
  EXPECT_TRUE(adnetLines().empty());
  EXPECT_FALSE(adload->activeSelf());

  // Already shown and still up: silently refused, no second sequence.
  m->remoteSettings = true;
  m->ShowInterstatialCoroutine();
  // Three seconds lie past the 2.8 s at which the ad goes up and well before the 6.8 s at which it
  // closes.
  advance(3);
  ASSERT_EQ(Log::count("adnet: show interstitial"), 1);
  Log::clear();
  // An unchanged number of coroutines shows that no second sequence was started, which an empty
  // log alone would not prove.
  const auto sequences = engine->runningCoroutines();
  m->ShowInterstatialCoroutine();
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_EQ(engine->runningCoroutines(), sequences);
}

// Follows the listener through four situations: its ad replaced by a reload, a show without a
// listener, a normal reward, and a later show that must not call the old listener again.
TEST_F(AdsManagerTest, RewardedAdGrantsAndReloads) {
  AdsManager* m = bootInitialised(0);
  int rewards = 0;
  m->ShowRewardedAd([&] { ++rewards; });
  EXPECT_FALSE(m->IsRewardedAdLoaded());  // up on screen

  // Asking again while it is up: not available, and a reload is requested.
  Log::clear();
  // Adding 100 marks this listener: if it were ever called, the total would be far off instead of
  // wrong by one.
  m->ShowRewardedAd([&] { rewards += 100; });
  EXPECT_EQ(managerLines(),
            (std::vector<std::string>{"Rewarded Ads not available.", "Requesting rewarded ad at floor 0"}));
  // Gives the reload asked for above time to finish, so that the next show has an ad.
  advance(1);
  ASSERT_TRUE(m->IsRewardedAdLoaded());

  // Without a listener: the reward is only logged.
  Log::clear();
  m->ShowRewardedAd();
  // The ad's whole run fits in 4.1 s, so both the reward and the closing are logged by then.
  advance(4.1);
  EXPECT_EQ(rewards, 0);  // the first ad was destroyed by the reload: it grants nothing
  EXPECT_EQ(exactCount("Reward awarded."), 1);
  EXPECT_EQ(exactCount("Rewarded video ad closed"), 1);
  // Closing an ad requests the next one, which is loaded 0.6 s later without any call from the
  // test.
  advance(0.6);
  ASSERT_TRUE(m->IsRewardedAdLoaded());

  m->ShowRewardedAd([&] { ++rewards; });
  advance(4.1);
  // Exactly one: neither of the two earlier listeners has added anything.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(exactCount("Reward awarded."), 2);
  // The kept listener is not called by a later show without one.
  advance(0.6);
  m->ShowRewardedAd();
  advance(4.1);
  EXPECT_EQ(rewards, 1);
  // The third reward since the log was last cleared, while the listener's total is still 1.
  EXPECT_EQ(exactCount("Reward awarded."), 3);
}

TEST_F(AdsManagerTest, DestroyedManagerIsNeverCalledBack) {
  // At fill floor 3 every load fails, and a failure reaching the manager
  // would request the next floor.
  struct Case {
    const char* moment;
    // Seconds from InitializeAds() to the destruction, followed by the number of requests each
    // placement has sent by then.
    double destroyAfter;
    int loadsBefore;
  } cases[] = {
      {"initialisation pending", 0.1, 0},
      {"loads pending", 0.6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    Log::clear();
    AdsManager* m = boot(3);
    m->InitializeAds();
    advance(c.destroyAfter);
    // Guards the setup: if the destruction fell on the wrong side of the first requests, the case
    // would not test the moment it names.
    ASSERT_EQ(Log::count("adnet: load interstitial"), c.loadsBefore);
    GameObject::destroy(&m->gameObject());
    engine->step(kDt);
    ASSERT_FALSE(AdsManager::Instance);
    // Enough for a walk over all three floors, so a failure that still reached the manager would
    // show up as additional loads.
    advance(3);
    for (const char* placement : {"banner", "rect", "interstitial", "rewarded"})
      EXPECT_EQ(Log::count(std::string("adnet: load ") + placement), c.loadsBefore) << placement;
    // The network itself still answers the requests that were out: none in the first case, one for
    // each of the four placements in the second.
    EXPECT_EQ(Log::count("adnet: failed"), 4 * c.loadsBefore);
    EXPECT_EQ(net().pendingCount(), 0u);
    engine.reset();
  }

  // Destroyed while a rewarded ad is up: the reward never reaches the listener.
  Log::clear();
  AdsManager* m = bootInitialised(0);
  int rewards = 0;
  m->ShowRewardedAd([&] { ++rewards; });
  // One second in, the ad is still up; the four seconds after the destruction take it past the
  // point where it would have paid out and closed.
  advance(1);
  GameObject::destroy(&m->gameObject());
  advance(4);
  EXPECT_EQ(rewards, 0);
  // The one load from initialisation and no more: the ad's closing did not lead to another
  // request.
  EXPECT_EQ(Log::count("adnet: load rewarded"), 1);
}

// EasyLog writes only while a manager is alive and has showLogs on. The three calls cover no
// manager, logs on and logs off, each with its own text so that the checks can tell them apart.
TEST_F(AdsManagerTest, EasyLogFollowsTheLiveManager) {
  EasyLog::Log("no manager");
  AdsManager* m = boot(0);
  EasyLog::Log("logs on");
  m->showLogs = false;
  EasyLog::Log("logs off");
  EXPECT_FALSE(Log::contains("no manager"));
  EXPECT_TRUE(Log::contains("logs on"));
  EXPECT_FALSE(Log::contains("logs off"));
}

}  // namespace
}  // namespace dc
