#pragma once
// The ad manager: the one place that talks to the ad network SDK.
//
// A single AdsManager lives in the splash scene, survives every scene load and
// is reached through AdsManager::Instance. It runs four placements: the top
// banner ("smart banner"), the medium-rectangle banner ("rect banner"), the
// interstitial and the rewarded ad. Each placement has three ad unit ids,
// floors 0, 1 and 2: a placement starts at floor 0, moves one floor up after a
// failed load and requests again, and gives up after a failure at floor 2.
// Nothing is requested or shown before the SDK has been initialised.
//
// Every SDK callback and event is delivered on the main thread (from the
// network's tick) and is held so that it never reaches a destroyed manager:
// events are subscribed with the manager as owner, plain callbacks check a
// Ref<AdsManager> first.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/services/adnet.h"

namespace dc {

class GameObject;

// Positions read and write by the SDK's own names ("Top", "TopRight", ...).
template <>
struct EnumNames<adnet::AdPosition> {
  static inline const std::array<std::pair<adnet::AdPosition, const char*>, 7> values = [] {
    using P = adnet::AdPosition;
    std::array<std::pair<P, const char*>, 7> v{};
    const P all[] = {P::Top, P::Bottom, P::TopLeft, P::TopRight, P::BottomLeft, P::BottomRight, P::Center};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = {all[i], adnet::positionName(all[i])};
    return v;
  }();
};

// The ad unit ids of every placement, floors 0..2, and where the banners
// first appear. Filled by the splash scene.
struct AdIds {
  static constexpr int kFloorCount = 3;
  using Floors = std::array<std::string, kFloorCount>;

  adnet::AdPosition initialBannerPosition = adnet::AdPosition::Top;
  adnet::AdPosition initialRectBannerPosition = adnet::AdPosition::Top;
  Floors InterstitialAdIds;
  Floors BannerAdIds;
  Floors RectBannerAdIds;
  Floors RewardedAdIDs;
  Floors AppOpenIds;  // kept with the others; no app-open placement runs

  template <class V>
  void visitFields(V& v) {
    v("initialBannerPosition", initialBannerPosition);
    v("initialRectBannerPosition", initialRectBannerPosition);
    v("InterstitialAdIds", InterstitialAdIds);
    v("BannerAdIds", BannerAdIds);
    v("RectBannerAdIds", RectBannerAdIds);
    v("RewardedAdIDs", RewardedAdIDs);
    v("AppOpenIds", AppOpenIds);
  }
};

// The network's test unit ids, per platform. In test mode they replace every
// floor of every placement (the banner id serves both banner sizes).
struct AdTestIds {
  std::string androidBanner = "test/android/banner";
  std::string androidInterstitial = "test/android/interstitial";
  std::string androidRewarded = "test/android/rewarded";
  std::string androidAppOpen = "test/android/appopen";
  std::string iosBanner = "test/ios/banner";
  std::string iosInterstitial = "test/ios/interstitial";
  std::string iosRewarded = "test/ios/rewarded";
  std::string iosAppOpen = "test/ios/appopen";

  template <class V>
  void visitFields(V& v) {
    v("androidBanner", androidBanner);
    v("androidInterstitial", androidInterstitial);
    v("androidRewarded", androidRewarded);
    v("androidAppOpen", androidAppOpen);
    v("iosBanner", iosBanner);
    v("iosInterstitial", iosInterstitial);
    v("iosRewarded", iosRewarded);
    v("iosAppOpen", iosAppOpen);
  }
};

using RewardedAdListner = std::function<void()>;

class AdsManager : public Component {
 public:
  // The live manager; empty when there is none (or it was destroyed).
  static Ref<AdsManager> Instance;

  // ---- configuration (set by the splash scene)
  AdIds adIds;
  AdTestIds testIds;
  bool isAndroid = true;
  bool testModeAds = true;
  bool showLogs = false;
  Ref<GameObject> Adload;  // the "loading ad" panel shown around an interstitial

  // ---- state
  bool isAdNetworkInitialized = false;
  bool remoteSettings = false;
  int bannerFloorId = 0;
  int rectBannerFloorId = 0;
  int intersitialFloorId = 0;
  int rewardedFloorId = 0;
  int appOpenFloorId = 0;  // no app-open placement runs
  bool isBannerShowing = false;
  bool isRectBannerShowing = false;
  bool isRectBannerLoaded = false;
  bool isLoadRequestSent = false;
  bool isInterstitialCalled = false;
  bool isAppOpenAdShowing = false;  // no app-open placement runs
  bool counter = false;
  bool wasSmartShowing = false;
  bool wasRectShowing = false;
  float countTime = 0;

  // What the SDK handed out. Banner views stay on screen until destroyed.
  std::shared_ptr<adnet::BannerView> smallBannerAdObject;
  std::shared_ptr<adnet::BannerView> rectBannerAdObject;
  std::shared_ptr<adnet::InterstitialAd> intersitialAdObject;
  std::shared_ptr<adnet::RewardedAd> rewardedAdObject;
  RewardedAdListner giveReward;

  // Applies test ids, claims Instance and moves the manager's tree to the
  // persistent scene: the manager is usable from every other start().
  void awake() override;

  // Starts the SDK; each completion loads all four placements.
  void InitializeAds();

  void ShowSmartBanner();  // at adIds.initialBannerPosition
  void ShowSmartBanner(adnet::AdPosition pos);
  void HideSmartBanner();
  void ShowRectBanner();  // at adIds.initialRectBannerPosition
  void ShowRectBanner(adnet::AdPosition pos);
  void HideRectBanner();
  // Hides the banners and runs the interstitial sequence (the Adload panel,
  // then the ad) when an interstitial is ready.
  void ShowInterstatialCoroutine();
  void ShowRewardedAd(RewardedAdListner listener);
  void ShowRewardedAd();
  bool IsRewardedAdLoaded() const;

  void LoadSmartBanner(adnet::AdPosition pos);
  void LoadRectBanner(adnet::AdPosition pos);
  void LoadInterstitial();
  void LoadRewarded();
  void MakeInterstitialBoolFalse();

 private:
  void applyTestIds();
  void onInitialized();
  void onSmartBannerFailed();
  void onRectBannerLoaded();
  void onRectBannerFailed();
  void onInterstitialLoaded(std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::LoadAdError> error);
  void onRewardedLoaded(std::shared_ptr<adnet::RewardedAd> ad, std::optional<adnet::LoadAdError> error);
  void showRewarded(bool withListener);
  // The step every placement takes after a failed load at `floor`: a failure
  // at the top floor logs `givenUp` and ends there; any other logs `retrying`
  // (when not empty), moves the placement one floor up and runs `reload`.
  template <class Reload>
  void nextFloor(int& floor, std::string_view givenUp, std::string_view retrying, Reload reload);
  // Steps every 0.2 real seconds: the panel up at once, the ad at
  // countTime 1.5, the panel down once countTime passes 3.
  Coroutine InterstitialSequence(bool counting);
};

// Manager messages: written to the debug log only while the live manager
// has showLogs on.
struct EasyLog {
  static void Log(std::string_view text);
};

}  // namespace dc
