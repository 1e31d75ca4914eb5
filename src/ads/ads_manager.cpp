/*
 * Requests and shows smart banners, rect banners, interstitials and rewarded ads through the ad
 * network. The load methods send nothing until InitializeAds has led to onInitialized, which sets
 * isAdNetworkInitialized and makes the first request of each kind. Each kind keeps its own floor,
 * an index into its list of unit ids, and nextFloor raises it after a failed load until the last
 * one is reached. Nothing here lowers a floor again, so later requests start from the floor
 * already reached. Closing an interstitial or rewarded ad requests the next one.
 */
#include "ads/ads_manager.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

Ref<AdsManager> AdsManager::Instance;

namespace {

adnet::Network& network() { return adnet::Network::running(); }

constexpr int kTopFloor = AdIds::kFloorCount - 1;

// The unit id of a floor. Floors only ever walk 0..2; a floor set out of that
// range from outside reads the nearest end instead of past the list.
const std::string& unitAt(const AdIds::Floors& ids, int floor) {
  // Clamped while still signed: -1 reads entry 0, whereas casting it first would give a huge
  // index.
  return ids[static_cast<std::size_t>(std::clamp(floor, 0, kTopFloor))];
}

}  // namespace

// Writes only while an Instance exists with showLogs on, so messages sent before the first awake
// are dropped. The full ::dc::Log is needed because a plain Log in here names this function.
void EasyLog::Log(std::string_view text) {
  if (const AdsManager* m = AdsManager::Instance.get(); m && m->showLogs) ::dc::Log::write(text);
}

// ---- start -------------------------------------------------------------------

void AdsManager::awake() {
  remoteSettings = true;
  // Requests read adIds at the moment they are made, so the test ids have to be in place before
  // InitializeAds runs.
  if (testModeAds) applyTestIds();
  // The first manager keeps the role; a later one does not replace it while it is alive.
  if (!Instance) Instance = this;
  GameObject::dontDestroyOnLoad(gameObject().root());
}

// Overwrites the configured ids on every floor with one test id per kind, so after a failure the
// next floor asks for the same unit again. Both banner kinds share the banner id.
void AdsManager::applyTestIds() {
  const std::string& banner = isAndroid ? testIds.androidBanner : testIds.iosBanner;
  const std::string& interstitial = isAndroid ? testIds.androidInterstitial : testIds.iosInterstitial;
  const std::string& rewarded = isAndroid ? testIds.androidRewarded : testIds.iosRewarded;
  const std::string& appOpen = isAndroid ? testIds.androidAppOpen : testIds.iosAppOpen;
  adIds.BannerAdIds.fill(banner);
  adIds.RectBannerAdIds.fill(banner);
  adIds.InterstitialAdIds.fill(interstitial);
  adIds.RewardedAdIDs.fill(rewarded);
  adIds.AppOpenIds.fill(appOpen);
}

void AdsManager::InitializeAds() {
  Ref<AdsManager> self(this);
  // The callback holds a Ref, not this, and does nothing if the manager is gone when the network
  // answers.
  network().initialize([self] {
    if (AdsManager* m = self.get()) m->onInitialized();
  });
}

void AdsManager::onInitialized() {
  // Has to be set first: each load below returns early without it.
  isAdNetworkInitialized = true;
  LoadSmartBanner(adIds.initialBannerPosition);
  LoadInterstitial();
  LoadRewarded();
  LoadRectBanner(adIds.initialRectBannerPosition);
}

// ---- failed loads --------------------------------------------------------------

template <class Reload>
void AdsManager::nextFloor(int& floor, std::string_view givenUp, std::string_view retrying, Reload reload) {
  // Starting at floor 0, a failure moves to 1 and the next to 2; a failure at 2 only logs givenUp
  // and leaves the floor there. An explicit load later on tries that last floor again.
  if (floor >= kTopFloor) {
    EasyLog::Log(givenUp);
    return;
  }
  if (!retrying.empty()) EasyLog::Log(retrying);
  // Raised before reload, which picks its unit id from this same counter.
  ++floor;
  reload();
}

// ---- smart banner --------------------------------------------------------------

void AdsManager::LoadSmartBanner(adnet::AdPosition pos) {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Show Smart Banner : Vexia not initialzied.");
    return;
  }
  EasyLog::Log(fmt::format("Requesting Smart Banner at floor{}", bannerFloorId));
  // A view replaced here stays with the network, as the SDK keeps every
  // undestroyed view.
  smallBannerAdObject =
      network().createBanner(unitAt(adIds.BannerAdIds, bannerFloorId), adnet::AdSize::SmartBanner, pos);
  // Subscribed before loadAd, so a failure cannot come in with nobody listening.
  smallBannerAdObject->onAdLoadFailed.subscribe(this, [this](const adnet::LoadAdError&) { onSmartBannerFailed(); });
  smallBannerAdObject->loadAd(adnet::AdRequest{});
  // Loading must not put the banner on screen; it stays hidden until one of the ShowSmartBanner
  // overloads is called.
  smallBannerAdObject->hide();
  isBannerShowing = false;
}

void AdsManager::onSmartBannerFailed() {
  EasyLog::Log(fmt::format("Smart Banner failed to load at Floor {}", bannerFloorId));
  nextFloor(bannerFloorId, "Smart Banner Ad not available!", {},
            [this] { LoadSmartBanner(adIds.initialBannerPosition); });
}

void AdsManager::ShowSmartBanner() {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Show Smart Banner : Vexia not initialzied.");
    return;
  }
  if (!smallBannerAdObject) {
    EasyLog::Log("Show Smart Banner : Banner not loaded.");
    return;
  }
  smallBannerAdObject->setPosition(adIds.initialBannerPosition);
  smallBannerAdObject->show();
  isBannerShowing = true;
}

void AdsManager::ShowSmartBanner(adnet::AdPosition pos) {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Show Smart Banner : Vexia not initialzied.");
    return;
  }
  // Returns without a log line here, unlike the overload that takes no position.
  if (!smallBannerAdObject) return;
  // The banner always goes to the top right corner; the requested position
  // is only reported.
  smallBannerAdObject->setPosition(adnet::AdPosition::TopRight);
  // Goes to Log directly, so it is written even with showLogs off.
  Log::write(fmt::format("the postition is {}", adnet::positionName(pos)));
  smallBannerAdObject->show();
  isBannerShowing = true;
}

void AdsManager::HideSmartBanner() {
  if (smallBannerAdObject) smallBannerAdObject->hide();
  isBannerShowing = false;
  EasyLog::Log("Hide Smart Banner Ad");
}

// ---- rect banner ---------------------------------------------------------------

void AdsManager::LoadRectBanner(adnet::AdPosition pos) {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Show Smart Banner : Vexia not initialzied.");
    return;
  }
  // Allows one request in flight and one loaded view at a time. Both flags have to be cleared
  // before another request can go out.
  if (isLoadRequestSent || isRectBannerLoaded) return;
  EasyLog::Log(fmt::format("Requesting Rect Banner at Floor {}", rectBannerFloorId));
  rectBannerAdObject =
      network().createBanner(unitAt(adIds.RectBannerAdIds, rectBannerFloorId), adnet::AdSize::MediumRectangle, pos);
  rectBannerAdObject->onAdLoadFailed.subscribe(this, [this](const adnet::LoadAdError&) { onRectBannerFailed(); });
  rectBannerAdObject->onAdLoaded.subscribe(this, [this] { onRectBannerLoaded(); });
  rectBannerAdObject->loadAd(adnet::AdRequest{});
  rectBannerAdObject->hide();
  isRectBannerShowing = false;
  isLoadRequestSent = true;
}

// Only records the result. The view stays hidden until ShowRectBanner is called.
void AdsManager::onRectBannerLoaded() {
  EasyLog::Log(fmt::format("Rect Banner loaded at Floor {}", rectBannerFloorId));
  isRectBannerLoaded = true;
}

void AdsManager::onRectBannerFailed() {
  EasyLog::Log(fmt::format("Rect Banner failed to load at Floor {}", rectBannerFloorId));
  // Given up, isLoadRequestSent stays set: no further rect request this run.
  nextFloor(rectBannerFloorId, "Rect Banner Ad not available!", {}, [this] {
    // LoadRectBanner returns at once while either flag is set, so both are cleared before the
    // retry. The old view is destroyed first because the retry puts a new one in the same pointer.
    isRectBannerLoaded = false;
    isLoadRequestSent = false;
    // The view raising this event is kept alive by the delivery in progress.
    if (rectBannerAdObject) rectBannerAdObject->destroy();
    rectBannerAdObject.reset();
    LoadRectBanner(adIds.initialRectBannerPosition);
  });
}

void AdsManager::ShowRectBanner() { ShowRectBanner(adIds.initialRectBannerPosition); }

void AdsManager::ShowRectBanner(adnet::AdPosition pos) {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Rect Banner : Vexia not initialzied.");
    return;
  }
  if (isRectBannerLoaded) {
    if (rectBannerAdObject) {
      rectBannerAdObject->setPosition(pos);
      rectBannerAdObject->show();
    }
    isRectBannerShowing = true;
    EasyLog::Log("Show Rect Banner.");
  } else {
    EasyLog::Log("Rect Banner not loaded.");
    // Asks for a banner but does not show it on arrival; the caller has to call again. While a
    // request is pending this does nothing, so repeated calls do not pile up requests.
    LoadRectBanner(pos);
  }
}

void AdsManager::HideRectBanner() {
  if (isRectBannerLoaded && rectBannerAdObject) rectBannerAdObject->hide();
  isRectBannerShowing = false;
  EasyLog::Log("Hide Rect Banner.");
}

// ---- interstitial ----------------------------------------------------------------

void AdsManager::LoadInterstitial() {
  if (!isAdNetworkInitialized) return;
  // The held ad is dropped before the request, so until the answer comes ShowInterstatialCoroutine
  // finds none and asks again.
  if (intersitialAdObject) {
    intersitialAdObject->destroy();
    intersitialAdObject.reset();
  }
  Ref<AdsManager> self(this);
  adnet::InterstitialAd::load(
      network(), unitAt(adIds.InterstitialAdIds, intersitialFloorId), adnet::AdRequest{},
      [self](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::LoadAdError> error) {
        if (AdsManager* m = self.get()) m->onInterstitialLoaded(std::move(ad), std::move(error));
      });
}

void AdsManager::onInterstitialLoaded(std::shared_ptr<adnet::InterstitialAd> ad,
                                      std::optional<adnet::LoadAdError> error) {
  // Only a missing ad together with an error counts as a failure. With neither, the pointer simply
  // stays empty and no retry follows.
  if (!ad && error) {
    // Both messages are formatted before nextFloor raises the counter, so they name the floor that
    // failed.
    nextFloor(intersitialFloorId, "Interstitial Ad failed to load.",
              fmt::format("Interstitial Ad failed to load at floor {}, requesting again.", intersitialFloorId),
              [this] { LoadInterstitial(); });
    return;
  }
  EasyLog::Log(fmt::format("Interstitial Ad Loaded at floor {}", intersitialFloorId));
  intersitialAdObject = std::move(ad);
  if (intersitialAdObject)
    intersitialAdObject->onAdFullScreenContentClosed.subscribe(this, [this] {
      EasyLog::Log("Interstitial Ad closed.");
      LoadInterstitial();
    });
}

void AdsManager::ShowInterstatialCoroutine() {
  if (!remoteSettings) {
    EasyLog::Log("Ad blocked from remote settings.");
    return;
  }
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Vexia not initialzied.");
    return;
  }
  if (!intersitialAdObject) {
    EasyLog::Log("Intersitial ad not loaded.");
    // This call shows nothing even if the load succeeds; a later call has to show the ad.
    LoadInterstitial();
    return;
  }
  if (!intersitialAdObject->canShowAd()) return;
  EasyLog::Log("Intersitial ad showing");
  // Both banners go before the ad appears, and the ad's close handler does not bring them back.
  HideRectBanner();
  HideSmartBanner();
  startCoroutine(InterstitialSequence(true));
  isInterstitialCalled = true;
}

// Opens the Adload panel, shows the ad partway through and closes the panel at the end. Each pass
// adds 0.1 to countTime but waits 0.2 real seconds, so the counter runs at about half the speed of
// the clock.
Coroutine AdsManager::InterstitialSequence(bool counting) {
  // Real-time waits: a paused game (time scale 0) does not hold the ad.
  bool first = true;
  for (;;) {
    if (first) {
      first = false;
      if (GameObject* panel = Adload.get()) panel->setActive(true);
    }
    if (counting) countTime += 0.1f;
    // The window is one step wide. Counting from 0, the 15th pass lands on about 1.5, some 2.8
    // seconds after the start, and shows the ad. If no ad is held on that pass, the next one is
    // already past 1.6, so the sequence runs on and closes the panel with nothing shown.
    if (countTime >= 1.5f && static_cast<double>(countTime) < 1.6) {
      if (intersitialAdObject) {
        intersitialAdObject->show();
        invoke("MakeInterstitialBoolFalse", 2.0);
        // Moves the counter from about 1.5 to 1.7, well clear of the window before the next pass.
        countTime += 0.2f;
      }
    } else if (countTime > 3.0f) {
      if (GameObject* panel = Adload.get()) panel->setActive(false);
      // The counter is a member and outlives this coroutine. Left above 3, it would end the next
      // sequence on its first pass, before any ad was shown.
      countTime = 0;
      co_return;
    }
    co_await waitRealtime(0.2);
  }
}

void AdsManager::MakeInterstitialBoolFalse() { isInterstitialCalled = false; }

// ---- rewarded --------------------------------------------------------------------

void AdsManager::LoadRewarded() {
  // Every caller runs after initialisation; the check keeps requests made
  // from outside (a console call) behind it too.
  if (!isAdNetworkInitialized) return;
  // From here until the new ad arrives, IsRewardedAdLoaded returns false.
  if (rewardedAdObject) {
    rewardedAdObject->destroy();
    rewardedAdObject.reset();
  }
  Ref<AdsManager> self(this);
  adnet::RewardedAd::load(network(), unitAt(adIds.RewardedAdIDs, rewardedFloorId), adnet::AdRequest{},
                          [self](std::shared_ptr<adnet::RewardedAd> ad, std::optional<adnet::LoadAdError> error) {
                            if (AdsManager* m = self.get()) m->onRewardedLoaded(std::move(ad), std::move(error));
                          });
  EasyLog::Log(fmt::format("Requesting rewarded ad at floor {}", rewardedFloorId));
}

void AdsManager::onRewardedLoaded(std::shared_ptr<adnet::RewardedAd> ad, std::optional<adnet::LoadAdError> error) {
  // Past this branch the error is certain to be present, which the error->cause() calls below rely
  // on.
  if (ad || !error) {
    rewardedAdObject = std::move(ad);
    if (rewardedAdObject)
      rewardedAdObject->onAdFullScreenContentClosed.subscribe(this, [this] {
        EasyLog::Log("Rewarded video ad closed");
        LoadRewarded();
      });
    EasyLog::Log(fmt::format("Rewarded ad loaded at floor {}", rewardedFloorId));
    return;
  }
  nextFloor(rewardedFloorId, fmt::format("Rewarded ad not available: {}", error->cause()),
            fmt::format("Rewarded Ad failed to load at floor {}. Reason: {}", rewardedFloorId, error->cause()),
            [this] { LoadRewarded(); });
}

void AdsManager::ShowRewardedAd(RewardedAdListner listener) {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Vexia not initialzied.");
    return;
  }
  // The listener is kept only when an ad can be shown now. Otherwise it is dropped, giveReward
  // keeps its earlier value, and showRewarded just requests an ad.
  if (rewardedAdObject && rewardedAdObject->canShowAd()) giveReward = std::move(listener);
  showRewarded(true);
}

void AdsManager::ShowRewardedAd() {
  if (!isAdNetworkInitialized) {
    EasyLog::Log("Vexia not initialzied.");
    return;
  }
  showRewarded(false);
}

// withListener decides whether the reward runs giveReward. A show without a listener passes false,
// so a listener stored by an earlier call is not run for it. When no ad is ready, a new request is
// sent and nothing is shown.
void AdsManager::showRewarded(bool withListener) {
  if (!rewardedAdObject || !rewardedAdObject->canShowAd()) {
    EasyLog::Log("Rewarded Ads not available.");
    LoadRewarded();
    return;
  }
  Ref<AdsManager> self(this);
  rewardedAdObject->show([self, withListener](const adnet::Reward&) {
    AdsManager* m = self.get();
    if (!m) return;
    EasyLog::Log("Reward awarded.");
    if (!withListener) return;
    // A copy: the listener may hand the manager a new one while it runs.
    RewardedAdListner reward = m->giveReward;
    if (reward) reward();
  });
}

bool AdsManager::IsRewardedAdLoaded() const { return rewardedAdObject && rewardedAdObject->canShowAd(); }

// ---- registration ------------------------------------------------------------------

DC_REGISTER(AdsManager, c) {
  using M = AdsManager;
  c.staticField("Instance", &M::Instance)
      .field("adIds", &M::adIds)
      .field("testIds", &M::testIds)
      .field("isAndroid", &M::isAndroid)
      .field("testModeAds", &M::testModeAds)
      .field("showLogs", &M::showLogs)
      .field("Adload", &M::Adload)
      .field("isAdNetworkInitialized", &M::isAdNetworkInitialized)
      .field("remoteSettings", &M::remoteSettings)
      .field("bannerFloorId", &M::bannerFloorId)
      .field("rectBannerFloorId", &M::rectBannerFloorId)
      .field("intersitialFloorId", &M::intersitialFloorId)
      .field("rewardedFloorId", &M::rewardedFloorId)
      .field("appOpenFloorId", &M::appOpenFloorId)
      .field("isBannerShowing", &M::isBannerShowing)
      .field("isRectBannerShowing", &M::isRectBannerShowing)
      .field("isRectBannerLoaded", &M::isRectBannerLoaded)
      .field("isLoadRequestSent", &M::isLoadRequestSent)
      .field("isInterstitialCalled", &M::isInterstitialCalled)
      .field("isAppOpenAdShowing", &M::isAppOpenAdShowing)
      .field("counter", &M::counter)
      .field("wasSmartShowing", &M::wasSmartShowing)
      .field("wasRectShowing", &M::wasRectShowing)
      .field("countTime", &M::countTime);
  // The casts pick the overloads without parameters, since the bare name of an overloaded method
  // is ambiguous here. The versions taking a position or a listener are not registered.
  c.method("InitializeAds", &M::InitializeAds)
      .method("ShowSmartBanner", static_cast<void (M::*)()>(&M::ShowSmartBanner))
      .method("HideSmartBanner", &M::HideSmartBanner)
      .method("ShowRectBanner", static_cast<void (M::*)()>(&M::ShowRectBanner))
      .method("HideRectBanner", &M::HideRectBanner)
      .method("ShowInterstatialCoroutine", &M::ShowInterstatialCoroutine)
      .method("ShowRewardedAd", static_cast<void (M::*)()>(&M::ShowRewardedAd))
      .method("LoadInterstitial", &M::LoadInterstitial)
      .method("LoadRewarded", &M::LoadRewarded)
      .method("MakeInterstitialBoolFalse", &M::MakeInterstitialBoolFalse);
}

}  // namespace dc
