#pragma once
// Simulated ad network: the SDK the game's ad manager talks to. It answers
// requests with banners, interstitials and rewarded ads, or with "no fill",
// on a clock the engine hands it.
//
// Deterministic and single-threaded. There is no wall clock: the engine calls
// Network::tick(realSeconds) once per frame with the unscaled time since
// start. Every callback and every event is delivered from inside tick, never
// from inside the call that asked for it, so all of them run on the main
// thread. Outcomes due at the same tick are delivered in the order they were
// requested; anything requested from inside a callback is due no earlier
// than the next tick.
//
// Filling. A unit id's floor is the number in its last '/'-separated
// segment ("dustcart/android/banner/2" has floor 2; a unit without such a
// suffix has floor 0). A load fills when the unit's floor is at or above the
// network's fill floor and fails with "no fill" otherwise: fill floor 0
// fills everything, 3 fills nothing. The decision is taken when the request
// is made; the outcome arrives outcomeDelay seconds later.
//
// Read-out. What a window shows for the network: the banners created and
// where a visible one stands on the screen (bannerFrame), and the
// full-screen ad up with the time it closes by itself. Reading draws nothing
// and logs nothing.
//
// Log. Every call received and every outcome delivered writes one line:
//   adnet: initialize
//   adnet: <load|show|hide|destroy> <banner|rect|interstitial|rewarded>
//   adnet: <loaded|failed> <banner|rect|interstitial|rewarded>
// ("banner" is a smart banner, "rect" a medium rectangle). Calls that have no
// effect (on a destroyed view, a show that cannot happen) are logged all the
// same. Nothing else is logged: not createBanner, setPosition, the opening or
// closing of a full-screen ad, nor rewards.
//
// Lifetime. The network keeps every banner it created alive until destroy()
// is called on it, as undestroyed views stay on screen. Full-screen ads are
// owned by whoever holds their shared_ptr; while an outcome for an ad is
// pending, the network holds it too, so it never reaches an ad that is gone.
// Views and ads refer to the network weakly: once the Network is destroyed,
// their calls are still logged but schedule nothing, and what was pending
// is dropped undelivered. Events are dc::Event, so a handler whose owner
// Object was destroyed is dropped. destroy() drops a view's or ad's pending
// outcomes and its event handlers (which also breaks any cycle a handler
// capturing its own view would make).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace dc::adnet {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center".
const char* positionName(AdPosition p);
// The inverse of positionName (exact, case-sensitive); nullopt otherwise.
std::optional<AdPosition> parsePosition(std::string_view name);

enum class AdSize { SmartBanner, MediumRectangle };

// A banner's place on a screen, in pixels from its top-left corner, y down.
struct AdFrame {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a banner of `size` at `position` stands on a screen of width x
// height pixels. Sizes are in density-independent pixels at one per
// (shorter side / 360) pixels, never below one: a medium rectangle is
// 300x250; a smart banner spans the width and is 32 high on screens up to
// 400 high, 50 up to 720 and 90 above. The frame is clamped to the screen.
AdFrame bannerFrame(AdSize size, AdPosition position, int screenWidth, int screenHeight);

struct AdRequest {};

// Why a load failed. The only failure the simulation makes is "no fill".
class LoadAdError {
 public:
  LoadAdError(std::string unitId, int floor, int fillFloor);

  // "No fill for unit <id> (floor N below fill floor M)".
  std::string cause() const;
  // "LoadAdError: " followed by the cause.
  std::string toString() const;

  const std::string& unitId() const { return unitId_; }
  int floor() const { return floor_; }
  int fillFloor() const { return fillFloor_; }

 private:
  std::string unitId_;
  int floor_;
  int fillFloor_;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

class BannerView;
class FullScreenAd;
class InterstitialAd;
class RewardedAd;
namespace detail {
struct Core;
}

class Network {
 public:
  explicit Network(int fillFloor = 0);
  // The running engine's network.
  static Network& running();
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  void setFillFloor(int floor);
  int fillFloor() const;

  // Real seconds from a request to its outcome, and how long a shown
  // full-screen ad stays up before it closes by itself. Both apply to
  // requests made from now on. Negative or NaN values count as 0; an
  // infinite delay means the outcome never arrives.
  void setDelays(double outcomeDelay = 0.5, double fullScreenDuration = 4.0);
  double outcomeDelay() const;
  double fullScreenDuration() const;

  // Starts the SDK. Each call completes once, outcomeDelay seconds later,
  // from tick; initialized() is true from the first completion on. A null
  // onComplete is allowed.
  void initialize(std::function<void()> onComplete);
  bool initialized() const;

  // Advances the clock to `realSeconds` (a value below now() or NaN leaves it
  // where it is) and delivers everything due, in request order. Not
  // reentrant: a tick called from inside a callback does nothing. A tick with
  // nothing due does not allocate. A callback may destroy this Network: the
  // tick in progress still finishes safely, delivering what it had started.
  void tick(double realSeconds);
  double now() const;

  // Deliveries scheduled and not yet reached by tick: load outcomes,
  // initialize completions, and the opening and closing of shown ads. One
  // that will be dropped (its view was destroyed) counts until its time.
  std::size_t pendingCount() const;

  // A new banner view, not loaded. It is not hidden, so it becomes visible
  // as soon as a load fills, unless hide() is called first.
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
  // Every banner created and not yet destroyed, oldest first.
  const std::vector<std::shared_ptr<BannerView>>& banners() const;
  // The full-screen ad on screen: of those shown and still up, the last
  // shown. Null when none is.
  std::shared_ptr<const FullScreenAd> fullScreenShowing() const;

  // The floor of a unit id: the number in its last '/'-separated segment
  // when that segment is all digits (saturating at INT_MAX), otherwise 0.
  static int floorOf(std::string_view unitId);

 private:
  friend class InterstitialAd;
  friend class RewardedAd;
  std::shared_ptr<detail::Core> core_;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Requests an ad; onAdLoaded or onAdLoadFailed follows from tick. An ad
  // that filled stays in the view when a later reload fails. An outcome
  // that arrives after destroy() is dropped.
  void loadAd(const AdRequest& request);
  // Visibility only; neither reloads.
  void show();
  void hide();
  void setPosition(AdPosition position);
  // Takes the view off screen for good and lets the network release it.
  // Every call after this is logged and does nothing else.
  void destroy();

  // Loaded, not hidden and not destroyed.
  bool visible() const;
  // A load has filled (and the view is not destroyed).
  bool loaded() const;
  bool destroyed() const { return destroyed_; }
  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }
  const std::string& unitId() const { return unitId_; }

  Event<> onAdLoaded;
  Event<const LoadAdError&> onAdLoadFailed;

 private:
  friend class Network;
  BannerView(std::weak_ptr<detail::Core> core, std::string unitId, AdSize size, AdPosition position);
  void logCall(const char* verb) const;
  void deliverLoad(const std::optional<LoadAdError>& error);

  std::weak_ptr<detail::Core> core_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
};

// What interstitial and rewarded ads share. An ad object exists only for a
// load that filled.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // Not yet shown, not destroyed, and its network still exists. An ad shows
  // once.
  bool canShowAd() const;
  // When canShowAd: the ad goes up (onAdFullScreenContentOpened at the next
  // tick) and closes by itself fullScreenDuration seconds later
  // (onAdFullScreenContentClosed). Otherwise only logged.
  void show();
  // Drops the ad's pending events (a close still due is never raised) and
  // its handlers. Later calls are logged and do nothing else.
  void destroy();

  bool destroyed() const { return destroyed_; }
  // Up on screen: shown and not yet closed or destroyed.
  bool showing() const { return showing_; }
  // The network time (Network::now) it closes by itself, once shown;
  // infinite when it never does.
  double closesAt() const { return closesAt_; }
  // "interstitial" or "rewarded".
  const char* placement() const { return placement_; }
  const std::string& unitId() const { return unitId_; }

  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;

 protected:
  FullScreenAd(std::weak_ptr<detail::Core> core, std::string unitId, const char* placement);
  void showWithReward(std::function<void(const Reward&)> onReward);

 private:
  void logCall(const char* verb) const;

  std::weak_ptr<detail::Core> core_;
  std::string unitId_;
  const char* placement_;
  double closesAt_ = 0;
  bool shown_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;

  // Requests an interstitial. `callback` runs once from tick, outcomeDelay
  // seconds later, with an ad and no error, or no ad and an error. It is a
  // plain function, called whatever has happened since: the caller makes it
  // safe (for instance by checking that whatever it captured is still alive).
  // If the network is destroyed first, it is dropped uncalled.
  static void load(Network& network, std::string unitId, const AdRequest& request, LoadCallback callback);

 private:
  InterstitialAd(std::weak_ptr<detail::Core> core, std::string unitId);
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;

  // As InterstitialAd::load.
  static void load(Network& network, std::string unitId, const AdRequest& request, LoadCallback callback);

  using FullScreenAd::show;
  // As show(); when the ad closes by itself (watched to the end), onReward
  // runs with the reward just before onAdFullScreenContentClosed. A
  // destroyed ad grants nothing.
  void show(std::function<void(const Reward&)> onReward);

 private:
  RewardedAd(std::weak_ptr<detail::Core> core, std::string unitId);
};

}  // namespace dc::adnet
