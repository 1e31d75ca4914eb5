#include "platform/services/adnet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace dc::adnet {
namespace {

// The adnet lines captured since the last clear, in order.
std::vector<std::string> adnetLines() {
  // Other subsystems may write to the same log, so lines are picked by their prefix. rfind with
  // position 0 matches only at the start of the text, so a line that merely mentions "adnet: "
  // further on is left out.
  std::vector<std::string> out;
  for (const auto& l : Log::lines())
    if (l.text.rfind("adnet: ", 0) == 0) out.push_back(l.text);
  return out;
}

// Stands in for a game component that owns event handlers.
struct Listener : Object {};

// The log is shared by the whole process, so it is cleared on both sides of a test. Exact
// comparisons of the line list would otherwise see lines from the test before.
class AdnetTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::clear(); }
  void TearDown() override { Log::clear(); }

  // Loads an interstitial from `unit` and ticks past the outcome delay.
  std::shared_ptr<InterstitialAd> loadInterstitial(const std::string& unit) {
    // The callback writes to this local by reference, which works because the advance below
    // delivers the outcome before the function returns. A failed load leaves it null, so callers
    // assert the result before using it.
    std::shared_ptr<InterstitialAd> got;
    InterstitialAd::load(net, unit, AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) { got = std::move(ad); });
    // Half a second is the default outcome delay. A test that sets a longer one before calling
    // this helper would get null back, and the late callback would write to a local that is gone.
    advance(0.5);
    return got;
  }
  // Follows the same steps as loadInterstitial and depends on the same delay.
  std::shared_ptr<RewardedAd> loadRewarded(const std::string& unit) {
    std::shared_ptr<RewardedAd> got;
    RewardedAd::load(net, unit, AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError>) { got = std::move(ad); });
    advance(0.5);
    return got;
  }
  // tick takes an absolute time, so the step is added to the current clock. Steps such as 0.25 and
  // 0.5 are exact in binary, so a deadline is met exactly on the tick meant to reach it.
  void advance(double seconds) { net.tick(net.now() + seconds); }

  Network net;
};

// The floor is the last path segment when that is a whole number, and 0 otherwise: "1a" and an
// empty segment both give 0, while "7" has no slash and is its own last segment. A number too
// large for int is held at INT_MAX rather than wrapping.
TEST(AdnetNames, FloorOfUnitIds) {
  struct Case {
    const char* unit;
    int floor;
  } cases[] = {
      {"dustcart/android/banner/2", 2},
      {"dustcart/android/interstitial/0", 0},
      {"test/android/interstitial", 0},  // no floor suffix
      {"dustcart/ios/rewarded/12", 12},
      {"dustcart/android/banner/1a", 0},
      {"dustcart/android/banner/", 0},
      {"dustcart/2/banner", 0},  // only the last segment counts
      {"7", 7},
      {"", 0},
      {"dustcart/android/banner/99999999999", INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(Network::floorOf(c.unit), c.floor) << c.unit;
}

// Each name must parse back to the position it came from. Matching is exact, case included, so
// "bottom" gives no position although "Bottom" does.
TEST(AdnetNames, PositionsRoundTrip) {
  for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                       AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center}) {
    EXPECT_EQ(parsePosition(positionName(p)), p) << positionName(p);
  }
  EXPECT_STREQ(positionName(AdPosition::BottomRight), "BottomRight");
  EXPECT_EQ(parsePosition("bottom"), std::nullopt);
  EXPECT_EQ(parsePosition(""), std::nullopt);
}

// Each call has its own deadline. The first is made at 0 and is due at 0.5; the second is made at
// 0.25 and is due at 0.75, so at 0.5 the network is initialized while the second callback still
// waits. The long advance at the end shows that neither is called again.
TEST_F(AdnetTest, InitializeCompletesOnceAfterTheDelayFromTick) {
  int first = 0, second = 0;
  net.initialize([&] { ++first; });
  EXPECT_EQ(first, 0);  // not from inside the call
  advance(0.25);
  net.initialize([&] { ++second; });
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(net.initialized());
  advance(0.25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(net.initialized());
  advance(0.25);
  advance(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(adnetLines(), (std::vector<std::string>{"adnet: initialize", "adnet: initialize"}));
}

// A placement fills when its unit floor is at least the network's fill floor. With a fill floor of
// 1, unit floor 0 fails while 1 and 2 load; with 3, all three fail. The same rule must hold for
// banners, interstitials and rewarded ads.
TEST_F(AdnetTest, FillFloorDecidesEveryPlacement) {
  struct Case {
    int fillFloor;
    int unitFloor;
    bool fills;
  } cases[] = {
      {0, 0, true},  {0, 1, true},  {0, 2, true},   //
      {1, 0, false}, {1, 1, true},  {1, 2, true},   //
      {3, 0, false}, {3, 1, false}, {3, 2, false},  //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fill floor " + std::to_string(c.fillFloor) + ", unit floor " + std::to_string(c.unitFloor));
    // The line list is compared whole for each case, so the previous case's lines have to go
    // first.
    Log::clear();
    net.setFillFloor(c.fillFloor);
    const std::string n = std::to_string(c.unitFloor);

    auto banner = net.createBanner("dustcart/android/banner/" + n, AdSize::SmartBanner, AdPosition::Bottom);
    int bannerLoaded = 0, bannerFailed = 0;
    banner->onAdLoaded.subscribe(nullptr, [&] { ++bannerLoaded; });
    banner->onAdLoadFailed.subscribe(nullptr, [&](const LoadAdError&) { ++bannerFailed; });
    banner->loadAd(AdRequest{});

    // An empty optional means the callback never ran. It equals neither true nor false, so a lost
    // outcome fails the comparison even where no fill is expected.
    std::optional<bool> interstitialFilled, rewardedFilled;
    InterstitialAd::load(net, "dustcart/android/interstitial/" + n, AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> err) {
                           EXPECT_NE(ad == nullptr, err == std::nullopt);  // exactly one of the two
                           interstitialFilled = ad != nullptr;
                         });
    RewardedAd::load(net, "dustcart/android/rewarded/" + n, AdRequest{},
                     [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> err) {
                       EXPECT_NE(ad == nullptr, err == std::nullopt);
                       rewardedFilled = ad != nullptr;
                     });
    advance(0.5);

    EXPECT_EQ(bannerLoaded, c.fills ? 1 : 0);
    EXPECT_EQ(bannerFailed, c.fills ? 0 : 1);
    EXPECT_EQ(banner->loaded(), c.fills);
    EXPECT_EQ(interstitialFilled, c.fills);
    EXPECT_EQ(rewardedFilled, c.fills);
    const std::string outcome = c.fills ? "loaded" : "failed";
    // Requests are logged as they are made and outcomes as they are delivered, so the three load
    // lines come before the three results, both in request order.
    EXPECT_EQ(adnetLines(),
              (std::vector<std::string>{"adnet: load banner", "adnet: load interstitial", "adnet: load rewarded",
                                        "adnet: " + outcome + " banner", "adnet: " + outcome + " interstitial",
                                        "adnet: " + outcome + " rewarded"}));
    // The network keeps a banner alive until it is destroyed, and this one's handlers refer to
    // counters that end with this pass of the loop.
    banner->destroy();
  }
}

// The unit id has no numeric suffix, so its floor is 0, below the fill floor of 1. The cause must
// name the unit and both floors, and toString must include that cause.
TEST_F(AdnetTest, NoFillErrorNamesUnitAndFloors) {
  net.setFillFloor(1);
  std::optional<LoadAdError> got;
  InterstitialAd::load(net, "test/android/interstitial", AdRequest{},
                       [&](std::shared_ptr<InterstitialAd>, std::optional<LoadAdError> err) { got = err; });
  advance(0.5);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->cause(), "No fill for unit test/android/interstitial (floor 0 below fill floor 1)");
  EXPECT_NE(got->toString().find(got->cause()), std::string::npos);
}

// Visibility and loading are separate states: a banner is visible only when it has loaded and is
// not hidden. Hiding keeps the loaded ad, so showing it again needs no new request.
TEST_F(AdnetTest, BannerShowHideToggleVisibilityWithoutReloading) {
  auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Top);
  auto rect = net.createBanner("dustcart/android/rect/0", AdSize::MediumRectangle, AdPosition::Center);
  int loads = 0;
  banner->onAdLoaded.subscribe(nullptr, [&] { ++loads; });
  rect->hide();  // hidden before it loads: stays hidden once it does
  banner->loadAd(AdRequest{});
  rect->loadAd(AdRequest{});
  EXPECT_FALSE(banner->visible());  // nothing until the outcome arrives
  advance(0.5);
  EXPECT_TRUE(banner->visible());
  EXPECT_TRUE(rect->loaded());
  EXPECT_FALSE(rect->visible());

  banner->hide();
  EXPECT_FALSE(banner->visible());
  EXPECT_TRUE(banner->loaded());
  banner->show();
  rect->show();
  EXPECT_TRUE(banner->visible());
  EXPECT_TRUE(rect->visible());
  banner->setPosition(AdPosition::BottomLeft);
  EXPECT_EQ(banner->position(), AdPosition::BottomLeft);
  // Nothing is queued after the show, hide and setPosition calls, and the load count stays at 1
  // over the next five seconds. Moving the banner adds no log line either.
  EXPECT_EQ(net.pendingCount(), 0u);
  advance(5);
  EXPECT_EQ(loads, 1);

  EXPECT_EQ(adnetLines(), (std::vector<std::string>{"adnet: hide rect", "adnet: load banner", "adnet: load rect",
                                                    "adnet: loaded banner", "adnet: loaded rect", "adnet: hide banner",
                                                    "adnet: show banner", "adnet: show rect"}));
}

// Unit floor 1 fills while the fill floor is at its default, then fails once that is raised to 2.
// The failure is logged, but the ad from the first load stays on screen.
TEST_F(AdnetTest, FailedReloadKeepsTheAdAlreadyShown) {
  auto banner = net.createBanner("dustcart/android/banner/1", AdSize::SmartBanner, AdPosition::Bottom);
  banner->loadAd(AdRequest{});
  advance(0.5);
  net.setFillFloor(2);
  banner->loadAd(AdRequest{});
  advance(0.5);
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(Log::count("adnet: failed banner"), 1);
}

// The outcome is already queued when the banner is destroyed, so delivery has to notice that and
// call neither handler. The expected log has no "loaded" line for either request.
TEST_F(AdnetTest, OutcomeForBannerDestroyedBeforeDeliveryIsDropped) {
  auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
  int calls = 0;
  banner->onAdLoaded.subscribe(nullptr, [&] { ++calls; });
  banner->onAdLoadFailed.subscribe(nullptr, [&](const LoadAdError&) { ++calls; });
  banner->loadAd(AdRequest{});
  banner->destroy();
  advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(banner->destroyed());

  // Later calls are received (logged) and do nothing.
  banner->loadAd(AdRequest{});
  banner->show();
  advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(banner->visible());
  EXPECT_EQ(adnetLines(), (std::vector<std::string>{"adnet: load banner", "adnet: destroy banner", "adnet: load banner",
                                                    "adnet: show banner"}));
}

// The inner block drops the test's own reference and the weak pointer holds none, so whether it
// has expired tells if the network still owns the banner.
TEST_F(AdnetTest, NetworkKeepsBannersAliveUntilDestroyed) {
  std::weak_ptr<BannerView> weak;
  {
    auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    weak = banner;
  }
  advance(0.5);
  ASSERT_FALSE(weak.expired());
  EXPECT_TRUE(weak.lock()->visible());  // still on screen
  ASSERT_EQ(net.banners().size(), 1u);

  // This call runs on an object whose only owner is the network. Once it is over, the banner must
  // be out of the list and freed.
  net.banners().front()->destroy();  // the network held the last reference
  EXPECT_TRUE(net.banners().empty());
  EXPECT_TRUE(weak.expired());
}

TEST_F(AdnetTest, HandlerDestroyingItsBannerDuringTheEventIsSafe) {
  std::weak_ptr<BannerView> weak;
  int after = 0;
  {
    auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
    weak = banner;
    // The handler captures a raw pointer because a shared_ptr stored in the banner's own event
    // would make the banner keep itself alive.
    BannerView* raw = banner.get();
    banner->onAdLoaded.subscribe(nullptr, [raw] { raw->destroy(); });
    banner->onAdLoaded.subscribe(nullptr, [&] { ++after; });  // cleared by the destroy
    banner->loadAd(AdRequest{});
  }
  // Delivery is inside the banner's event when the first handler destroys it. The second handler
  // must then be skipped, and the banner must be gone once the tick returns.
  advance(0.5);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(weak.expired());
}

// A handler subscribed with an owner runs only while that owner lives, and one subscribed with
// nullptr has no owner to outlive. The living listener is counted twice, once for the banner load
// and once for the interstitial closing.
TEST_F(AdnetTest, HandlerOfDestroyedOwnerIsNotCalled) {
  auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
  auto ad = loadInterstitial("dustcart/android/interstitial/0");
  ASSERT_TRUE(ad);
  int gone = 0, kept = 0, unowned = 0;
  auto doomed = std::make_unique<Listener>();
  Listener alive;
  banner->onAdLoaded.subscribe(doomed.get(), [&] { ++gone; });
  banner->onAdLoaded.subscribe(&alive, [&] { ++kept; });
  banner->onAdLoaded.subscribe(nullptr, [&] { ++unowned; });
  ad->onAdFullScreenContentClosed.subscribe(doomed.get(), [&] { ++gone; });
  ad->onAdFullScreenContentClosed.subscribe(&alive, [&] { ++kept; });
  banner->loadAd(AdRequest{});
  ad->show();
  // The owner goes after the load and the show were requested but before the tick that raises
  // their events, so its two handlers have to be dropped at delivery.
  doomed.reset();
  advance(5);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(unowned, 1);
}

TEST_F(AdnetTest, InterstitialShowsThenClosesByItselfAfterTheDuration) {
  // The first value is the delay before an outcome arrives, the second how long a full-screen ad
  // stays up.
  net.setDelays(0.5, 3.0);
  auto ad = loadInterstitial("test/android/interstitial");
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->canShowAd());
  int opened = 0, closed = 0;
  ad->onAdFullScreenContentOpened.subscribe(nullptr, [&] { ++opened; });
  ad->onAdFullScreenContentClosed.subscribe(nullptr, [&] {
    // The ad has already left the showing state when its closed handlers run.
    EXPECT_FALSE(ad->showing());
    ++closed;
  });

  ad->show();
  EXPECT_EQ(opened, 0);  // raised from tick, not from show
  EXPECT_FALSE(ad->canShowAd());
  EXPECT_TRUE(ad->showing());
  // A tick that does not move the clock still delivers what is due, here the opened event queued
  // by show.
  advance(0);
  EXPECT_EQ(opened, 1);
  ad->show();  // received, refused
  // The ad closes 3 seconds after show: 2.75 leaves it up and the next 0.25 closes it. The refused
  // second show must neither extend that time nor raise a second opened event.
  advance(2.75);
  EXPECT_EQ(closed, 0);
  advance(0.25);
  EXPECT_EQ(closed, 1);
  advance(10);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(adnetLines(), (std::vector<std::string>{"adnet: load interstitial", "adnet: loaded interstitial",
                                                    "adnet: show interstitial", "adnet: show interstitial"}));
}

// The block drops the test's reference while the ad is up, so the network must own it until the
// default 4 seconds have passed. Closing raises the event first and then releases the ad.
TEST_F(AdnetTest, NetworkHoldsAShownAdUntilItCloses) {
  int closed = 0;
  std::weak_ptr<InterstitialAd> weak;
  {
    auto ad = loadInterstitial("dustcart/android/interstitial/0");
    ASSERT_TRUE(ad);
    weak = ad;
    ad->onAdFullScreenContentClosed.subscribe(nullptr, [&] { ++closed; });
    ad->show();
  }
  EXPECT_FALSE(weak.expired());
  advance(4);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(weak.expired());
}

// With the default 4 second duration, nothing has happened at 3.5. At 4 the reward callback given
// to show runs first and the closed event follows it.
TEST_F(AdnetTest, RewardedGrantsTheRewardThenCloses) {
  auto ad = loadRewarded("dustcart/android/rewarded/1");
  ASSERT_TRUE(ad);
  std::vector<std::string> order;
  ad->onAdFullScreenContentClosed.subscribe(nullptr, [&] { order.push_back("closed"); });
  ad->show(
      [&](const Reward& r) { order.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
  advance(3.5);
  EXPECT_TRUE(order.empty());  // not before the viewer has watched to the end
  advance(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"reward coins 1", "closed"}));
  EXPECT_EQ(adnetLines(),
            (std::vector<std::string>{"adnet: load rewarded", "adnet: loaded rewarded", "adnet: show rewarded"}));
}

// Covers both moments to destroy a full-screen ad. The one counter is shared by the reward, closed
// and opened handlers, so it has to stay at 0 throughout.
TEST_F(AdnetTest, DestroyedFullScreenAdCannotShowAndRaisesNothing) {
  // Destroyed while up: no reward, no close.
  auto rewarded = loadRewarded("dustcart/android/rewarded/0");
  ASSERT_TRUE(rewarded);
  int events = 0;
  rewarded->onAdFullScreenContentClosed.subscribe(nullptr, [&] { ++events; });
  rewarded->show([&](const Reward&) { ++events; });
  rewarded->destroy();
  EXPECT_FALSE(rewarded->canShowAd());
  EXPECT_FALSE(rewarded->showing());

  // Destroyed before showing: show is received and refused.
  auto interstitial = loadInterstitial("dustcart/android/interstitial/0");
  ASSERT_TRUE(interstitial);
  interstitial->onAdFullScreenContentOpened.subscribe(nullptr, [&] { ++events; });
  interstitial->destroy();
  EXPECT_FALSE(interstitial->canShowAd());
  interstitial->show();
  advance(10);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(Log::count("adnet: show interstitial"), 1);
  EXPECT_EQ(Log::count("adnet: destroy "), 2);
}

// Outcomes due in the same tick arrive in the order they were requested, not by due time. Work
// queued from a callback waits for the next tick, even with no delay.
TEST_F(AdnetTest, SameTickOutcomesArriveInRequestOrderAndCallbacksWaitATick) {
  std::vector<std::string> order;
  auto banner = net.createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
  banner->onAdLoaded.subscribe(nullptr, [&] {
    order.push_back("banner");
    net.initialize([&] { order.push_back("init from callback"); });
    net.tick(net.now() + 100);  // ignored from inside a callback
  });
  net.setDelays(1.0, 4.0);
  InterstitialAd::load(net, "test/android/interstitial", AdRequest{},
                       [&](std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>) { order.push_back("first"); });
  // A request keeps the delay in force when it was made. The interstitial still waits 1 second
  // although these later calls shorten the delay, so its due time falls after those of the other
  // two.
  net.setDelays(0.25, 4.0);  // due earlier, but requested later
  banner->loadAd(AdRequest{});
  RewardedAd::load(net, "test/android/rewarded", AdRequest{},
                   [&](std::shared_ptr<RewardedAd>, std::optional<LoadAdError>) { order.push_back("third"); });
  net.setDelays(0, 4.0);

  net.tick(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "banner", "third"}));
  // The tick made inside the banner's callback asked for 100 seconds more. The clock reading 2
  // shows it had no effect.
  EXPECT_EQ(net.now(), 2);
  net.tick(2);  // zero delay: due now, delivered by the next tick
  EXPECT_EQ(order.back(), "init from callback");
}

// An earlier time and NaN both leave the clock at 3. The initialization is then due at 3.5, so
// 3.25 is too early.
TEST_F(AdnetTest, ClockNeverRunsBackwards) {
  net.tick(3);
  net.tick(1);
  net.tick(std::nan(""));
  EXPECT_EQ(net.now(), 3);
  int done = 0;
  net.initialize([&] { ++done; });
  net.tick(3.25);
  EXPECT_EQ(done, 0);
  net.tick(3.5);
  EXPECT_EQ(done, 1);
}

TEST(AdnetReadOut, BannerFramesStandAtTheirPlaceAtTheScreensScale) {
  struct Case {
    AdSize size;
    AdPosition position;
    int w, h;
    AdFrame frame;
  };
  // One unit is the shorter screen side divided by 360: 1280x720 gives 2 pixels, so a 300x250
  // rectangle becomes 600x500, centred at (1280-600)/2 = 340 and (720-500)/2 = 110. On 200x100 the
  // rectangle keeps its 300x250 size and is then cut to the screen.
  const Case cases[] = {
      {AdSize::SmartBanner, AdPosition::Top, 1280, 720, {0, 0, 1280, 64}},       // 360 high: 32
      {AdSize::SmartBanner, AdPosition::Bottom, 1024, 768, {0, 700, 1024, 68}},  // 2.13 a unit
      {AdSize::SmartBanner, AdPosition::TopRight, 800, 1280, {0, 0, 800, 111}},  // 576 high: 50
      {AdSize::SmartBanner, AdPosition::Center, 360, 800, {0, 355, 360, 90}},    // 800 high: 90
      {AdSize::MediumRectangle, AdPosition::Center, 1280, 720, {340, 110, 600, 500}},
      {AdSize::MediumRectangle, AdPosition::BottomRight, 640, 360, {340, 110, 300, 250}},
      {AdSize::MediumRectangle, AdPosition::TopLeft, 200, 100, {0, 0, 200, 100}},  // never past the screen
      {AdSize::MediumRectangle, AdPosition::BottomLeft, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const AdFrame f = bannerFrame(c.size, c.position, c.w, c.h);
    // Comparing the frames as lists makes a failure print all four numbers at once.
    EXPECT_EQ(std::vector<int>({f.x, f.y, f.width, f.height}),
              std::vector<int>({c.frame.x, c.frame.y, c.frame.width, c.frame.height}))
        << positionName(c.position) << " on " << c.w << "x" << c.h;
  }
}

// The first ad closes 3 seconds after its show. The second goes up 1 second later and covers it
// until destroyed, then 2 more seconds bring the first to its closing time and leave nothing up.
TEST_F(AdnetTest, TheFullScreenAdUpIsTheLastShownWithItsClosingTime) {
  net.setDelays(0.5, 3.0);
  auto first = loadInterstitial("test/android/interstitial");
  auto second = loadRewarded("test/android/rewarded");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(net.fullScreenShowing(), nullptr);
  first->show();
  EXPECT_EQ(net.fullScreenShowing(), first);
  EXPECT_DOUBLE_EQ(first->closesAt(), net.now() + 3.0);
  advance(1);
  second->show();
  EXPECT_EQ(net.fullScreenShowing(), second);
  EXPECT_STREQ(net.fullScreenShowing()->placement(), "rewarded");
  second->destroy();
  EXPECT_EQ(net.fullScreenShowing(), first) << "the one under it is still up";
  advance(2);
  EXPECT_EQ(net.fullScreenShowing(), nullptr);

  // An infinite duration gives an ad that does not close by itself, and closesAt reports infinity
  // for it.
  net.setDelays(0.5, INFINITY);
  auto lasting = loadInterstitial("test/android/interstitial");
  lasting->show();
  EXPECT_TRUE(std::isinf(lasting->closesAt()));
  // Reading out logs nothing.
  EXPECT_EQ(adnetLines().size(), 10u);
}

TEST(AdnetLifetime, ViewsAndAdsOutliveTheirNetworkSafely) {
  Log::clear();
  // Held by pointer so that a callback can destroy the network while its tick is still running.
  auto net = std::make_unique<Network>();
  auto banner = net->createBanner("dustcart/android/banner/0", AdSize::SmartBanner, AdPosition::Bottom);
  std::shared_ptr<InterstitialAd> ad;
  InterstitialAd::load(*net, "test/android/interstitial", AdRequest{},
                       [&](std::shared_ptr<InterstitialAd> a, std::optional<LoadAdError>) { ad = std::move(a); });
  int loadedAfter = 0;
  bool destroyedInside = false;
  // A callback that destroys the network in the middle of its tick.
  net->initialize([&] {
    net.reset();
    destroyedInside = true;
  });
  net->tick(0.5);
  ASSERT_TRUE(destroyedInside);
  ASSERT_TRUE(ad);  // delivered before the network went

  // From here the banner and the ad have no network behind them. Their calls must return without
  // effect, though show is still logged.
  banner->onAdLoaded.subscribe(nullptr, [&] { ++loadedAfter; });
  banner->loadAd(AdRequest{});
  banner->show();
  banner->destroy();
  EXPECT_FALSE(ad->canShowAd());
  ad->show();
  ad->destroy();
  EXPECT_EQ(loadedAfter, 0);
  EXPECT_EQ(Log::count("adnet: show interstitial"), 1);
}

}  // namespace
}  // namespace dc::adnet
