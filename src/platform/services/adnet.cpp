/*
 * Simulates an ad service as one list of timed closures held in Core. Loading, initializing and
 * showing an ad append entries with a due time; Network::tick moves the clock and runs those that
 * have come due, and that is where load outcomes, events and callbacks are delivered. Network owns
 * Core, while views and ads refer to it weakly, since Core's entries may own them in turn.
 * Destroying a view or ad leaves its entries in the list: they check the destroyed flag when they
 * run and do nothing. Loads do not depend on initialize() having completed.
 */
#include "platform/services/adnet.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace dc::adnet {

namespace detail {

// The network's state, shared by the Network (its only strong owner, apart
// from a tick in progress) and referred to weakly by views and ads.
struct Core {
  struct Pending {
    double due;
    std::function<void()> run;  // empty once delivered
  };

  // Starts at 0 and moves only in tick. A request made before the first tick is timed from 0, so
  // with a 0.5 delay it is already due if that tick arrives at 10.
  double now = 0;
  int fillFloor = 0;
  double outcomeDelay = 0.5;
  double fullScreenDuration = 4.0;
  bool initialized = false;
  bool ticking = false;
  // In request order; tick delivers by scanning it front to back.
  std::vector<Pending> pending;
  std::vector<std::shared_ptr<BannerView>> banners;
  // Full-screen ads shown, in show order; pruned of those no longer up at
  // each show.
  std::vector<std::weak_ptr<FullScreenAd>> fullScreens;

  // The due time is fixed here: at now 2 with a delay of 0.5 it is 2.5, whatever setDelays says
  // later.
  void schedule(double delay, std::function<void()> run) { pending.push_back(Pending{now + delay, std::move(run)}); }

  // The fill decision for a request made now.
  std::optional<LoadAdError> judge(const std::string& unitId) const {
    const int floor = Network::floorOf(unitId);
    // A tie fills: with fill floor 2, a unit of floor 2 gets no error and one of floor 1 does.
    if (floor >= fillFloor) return std::nullopt;
    return LoadAdError(unitId, floor, fillFloor);
  }
};

}  // namespace detail

namespace {

void logLine(const char* verb, const char* placement) {
  std::string line = "adnet: ";
  line += verb;
  if (placement) {
    line += ' ';
    line += placement;
  }
  Log::write(line);
}

double cleanDelay(double d) { return d > 0 ? d : 0; }  // NaN and negatives become 0

const char* bannerPlacement(AdSize size) { return size == AdSize::MediumRectangle ? "rect" : "banner"; }

// The load path shared by both full-screen types. The caller passes `make` because the ads'
// constructors are private and can be reached only from inside their own classes.
template <class Ad, class Make>
void requestFullScreen(const std::shared_ptr<detail::Core>& core, std::string unitId, const char* placement,
                       std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> callback, Make make) {
  logLine("load", placement);
  // Judged before unitId is moved into the closure. The verdict travels with the entry, so a later
  // setFillFloor does not change this outcome.
  std::optional<LoadAdError> error = core->judge(unitId);
  // The closure holds the core weakly: the core owns the closure.
  core->schedule(core->outcomeDelay, [weak = std::weak_ptr<detail::Core>(core), unitId = std::move(unitId), placement,
                                      error = std::move(error), callback = std::move(callback), make]() mutable {
    logLine(error ? "failed" : "loaded", placement);
    // With no callback the outcome is still logged, but no ad object is built.
    if (!callback) return;
    if (error)
      callback(nullptr, std::move(error));
    else
      callback(make(std::move(weak), std::move(unitId)), std::nullopt);
  });
}

}  // namespace

// ---- positions ----

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::Bottom:
      return "Bottom";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
    case AdPosition::Center:
      return "Center";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

// Goes through positionName so that both directions share one spelling. A new enumerator must be
// added to this list as well as to that switch, or it will not parse.
std::optional<AdPosition> parsePosition(std::string_view name) {
  for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                       AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center})
    if (name == positionName(p)) return p;
  return std::nullopt;
}

// On a 1080x1920 screen the density is 3 and the height 640 dp, so a smart banner is 1080x150 and
// at Bottom has y = 1770. A medium rectangle there is 900x750, and at Center stands at (90, 585).
AdFrame bannerFrame(AdSize size, AdPosition position, int screenWidth, int screenHeight) {
  const int w = std::max(0, screenWidth), h = std::max(0, screenHeight);
  const double density = std::max(1.0, std::min(w, h) / 360.0);
  const double heightDp = h / density;
  const auto px = [density](double dp) { return static_cast<int>(std::lround(dp * density)); };
  AdFrame f;
  if (size == AdSize::MediumRectangle) {
    f.width = px(300);
    f.height = px(250);
  } else {
    f.width = w;
    // The steps compare the height in dp, not pixels: a 1920x1080 landscape screen is only 360 dp
    // high, so its banner is 32 dp, or 96 pixels.
    f.height = px(heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90);
  }
  // Clamped before the offsets are worked out, so right, bottom and centre cannot go negative. A
  // 300x250 rectangle on a 200x300 screen becomes 200x250 at x = 0.
  f.width = std::min(f.width, w);
  f.height = std::min(f.height, h);
  const int left = 0, centreX = (w - f.width) / 2, right = w - f.width;
  const int top = 0, centreY = (h - f.height) / 2, bottom = h - f.height;
  switch (position) {
    case AdPosition::Top:
      f.x = centreX, f.y = top;
      break;
    case AdPosition::Bottom:
      f.x = centreX, f.y = bottom;
      break;
    case AdPosition::TopLeft:
      f.x = left, f.y = top;
      break;
    case AdPosition::TopRight:
      f.x = right, f.y = top;
      break;
    case AdPosition::BottomLeft:
      f.x = left, f.y = bottom;
      break;
    case AdPosition::BottomRight:
      f.x = right, f.y = bottom;
      break;
    case AdPosition::Center:
      f.x = centreX, f.y = centreY;
      break;
  }
  return f;
}

// ---- LoadAdError ----

LoadAdError::LoadAdError(std::string unitId, int floor, int fillFloor)
    : unitId_(std::move(unitId)), floor_(floor), fillFloor_(fillFloor) {}

std::string LoadAdError::cause() const {
  return "No fill for unit " + unitId_ + " (floor " + std::to_string(floor_) + " below fill floor " +
         std::to_string(fillFloor_) + ")";
}

std::string LoadAdError::toString() const { return "LoadAdError: " + cause(); }

// ---- Network ----

Network::Network(int fillFloor) : core_(std::make_shared<detail::Core>()) { core_->fillFloor = fillFloor; }

Network::~Network() = default;

void Network::setFillFloor(int floor) { core_->fillFloor = floor; }
int Network::fillFloor() const { return core_->fillFloor; }

void Network::setDelays(double outcomeDelay, double fullScreenDuration) {
  core_->outcomeDelay = cleanDelay(outcomeDelay);
  // Read when an ad is shown, not when it is loaded: an ad loaded before this call and shown after
  // it stays up for the new duration.
  core_->fullScreenDuration = cleanDelay(fullScreenDuration);
}
double Network::outcomeDelay() const { return core_->outcomeDelay; }
double Network::fullScreenDuration() const { return core_->fullScreenDuration; }

void Network::initialize(std::function<void()> onComplete) {
  logLine("initialize", nullptr);
  core_->schedule(core_->outcomeDelay, [weak = std::weak_ptr<detail::Core>(core_), onComplete = std::move(onComplete)] {
    // Set before onComplete runs, so the callback already sees initialized() as true.
    if (auto core = weak.lock()) core->initialized = true;
    if (onComplete) onComplete();
  });
}

bool Network::initialized() const { return core_->initialized; }

void Network::tick(double realSeconds) {
  // A local owner, so a callback that destroys this Network leaves the state
  // alive until the tick is over. Nothing below touches `this`.
  std::shared_ptr<detail::Core> core = core_;
  if (core->ticking) return;
  // NaN fails this comparison too. Delivery goes ahead even when the clock stands still, so
  // entries with no delay still go out.
  if (realSeconds > core->now) core->now = realSeconds;

  // Resets `ticking` and sweeps out delivered entries on every way out, a throwing callback
  // included. Sweeping only after the loop keeps its indices valid. It is declared after `core`,
  // so it is destroyed first, while the state still exists.
  struct Guard {
    detail::Core& core;
    bool delivered = false;
    ~Guard() {
      core.ticking = false;
      if (delivered) std::erase_if(core.pending, [](const detail::Core::Pending& p) { return !p.run; });
    }
  } guard{*core};
  core->ticking = true;

  // Entries appended by callbacks lie past `n` and wait for a later tick.
  // Indices only: a callback that schedules may reallocate the vector.
  const std::size_t n = core->pending.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Entries not yet due are stepped over, but due ones go in request order, not due order. If A
    // is due at 4.5 and B, requested later, at 3, a tick at 3 runs B alone, while a single jump to
    // 5 runs A first.
    if (!core->pending[i].run || core->pending[i].due > core->now) continue;
    // Moved to a local because the callback may schedule and so reallocate the vector its own
    // closure lived in.
    std::function<void()> run = std::move(core->pending[i].run);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; the sweep
    // and pendingCount recognise a delivered entry by this. Doing it before the call also means
    // that a callback that throws is not run again.
    core->pending[i].run = nullptr;
    guard.delivered = true;
    run();
  }
}

double Network::now() const { return core_->now; }

// Tests `run` rather than taking the vector's size, because during a tick the delivered entries
// are still in it.
std::size_t Network::pendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(core_->pending.begin(), core_->pending.end(), [](const auto& p) { return bool(p.run); }));
}

std::shared_ptr<BannerView> Network::createBanner(std::string unitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> banner(new BannerView(core_, std::move(unitId), size, position));
  core_->banners.push_back(banner);
  return banner;
}

const std::vector<std::shared_ptr<BannerView>>& Network::banners() const { return core_->banners; }

// Searches from the newest show back. Ads that have closed, been destroyed or been released stay
// listed until the next show, so they are passed over here.
std::shared_ptr<const FullScreenAd> Network::fullScreenShowing() const {
  for (auto it = core_->fullScreens.rbegin(); it != core_->fullScreens.rend(); ++it)
    if (std::shared_ptr<const FullScreenAd> ad = it->lock(); ad && ad->showing()) return ad;
  return nullptr;
}

int Network::floorOf(std::string_view unitId) {
  const std::size_t slash = unitId.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? unitId : unitId.substr(slash + 1);
  if (last.empty() || !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), value);
  // from_chars leaves `value` unchanged on overflow, which would read as floor 0. Saturating makes
  // "9999999999" fill at any fill floor.
  if (ec == std::errc::result_out_of_range) return INT_MAX;
  return value;
}

// ---- BannerView ----

BannerView::BannerView(std::weak_ptr<detail::Core> core, std::string unitId, AdSize size, AdPosition position)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::logCall(const char* verb) const { logLine(verb, bannerPlacement(size_)); }

void BannerView::loadAd(const AdRequest&) {
  logCall("load");
  if (destroyed_) return;
  auto core = core_.lock();
  if (!core) return;
  // The closure owns the view, so the view outlives a caller that lets go of it before the
  // outcome. The fill is judged in the capture, at request time, not on delivery.
  core->schedule(core->outcomeDelay,
                 [self = shared_from_this(), error = core->judge(unitId_)] { self->deliverLoad(error); });
}

void BannerView::deliverLoad(const std::optional<LoadAdError>& error) {
  if (destroyed_) return;
  logCall(error ? "failed" : "loaded");
  if (error) {
    onAdLoadFailed.invoke(*error);
  } else {
    // Set before the event, so a handler sees loaded() as true. The failure branch leaves it
    // alone, which keeps an earlier ad in place.
    loaded_ = true;
    onAdLoaded.invoke();
  }
}

void BannerView::show() {
  logCall("show");
  if (!destroyed_) hidden_ = false;
}

void BannerView::hide() {
  logCall("hide");
  if (!destroyed_) hidden_ = true;
}

void BannerView::setPosition(AdPosition position) {
  if (!destroyed_) position_ = position;
}

void BannerView::destroy() {
  logCall("destroy");
  if (destroyed_) return;
  // The network's reference may be the last one.
  std::shared_ptr<BannerView> self = shared_from_this();
  destroyed_ = true;
  loaded_ = false;
  onAdLoaded.clear();
  onAdLoadFailed.clear();
  // This shrinks the vector that banners() returns by reference, so a loop over that vector must
  // work on a copy if it destroys views.
  if (auto core = core_.lock())
    std::erase_if(core->banners, [this](const std::shared_ptr<BannerView>& b) { return b.get() == this; });
}

bool BannerView::visible() const { return loaded_ && !hidden_ && !destroyed_; }
bool BannerView::loaded() const { return loaded_ && !destroyed_; }

// ---- full-screen ads ----

FullScreenAd::FullScreenAd(std::weak_ptr<detail::Core> core, std::string unitId, const char* placement)
    : core_(std::move(core)), unitId_(std::move(unitId)), placement_(placement) {}

void FullScreenAd::logCall(const char* verb) const { logLine(verb, placement_); }

// shown_ is never reset, so a closed ad cannot go up again; another load is needed for another
// show.
bool FullScreenAd::canShowAd() const { return !shown_ && !destroyed_ && !core_.expired(); }

void FullScreenAd::show() { showWithReward(nullptr); }

void FullScreenAd::showWithReward(std::function<void(const Reward&)> onReward) {
  logCall("show");
  if (!canShowAd()) return;
  // Not null: canShowAd has just found the core alive, and nothing runs in between that could
  // release it.
  auto core = core_.lock();
  shown_ = true;
  showing_ = true;
  // The same sum as the due time of the closing entry below: shown at 10 with a duration of 4,
  // both are 14.
  closesAt_ = core->now + core->fullScreenDuration;
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  std::erase_if(core->fullScreens, [](const std::weak_ptr<FullScreenAd>& w) {
    const auto ad = w.lock();
    return !ad || !ad->showing();
  });
  core->fullScreens.push_back(self);
  // Opening is scheduled before closing, so with a duration of 0 both arrive in one tick and still
  // in that order. Both closures hold the ad, which keeps it alive while it is up even if the
  // caller drops it.
  core->schedule(0, [self] {
    if (!self->destroyed_) self->onAdFullScreenContentOpened.invoke();
  });
  core->schedule(core->fullScreenDuration, [self, onReward = std::move(onReward)] {
    if (self->destroyed_) return;
    // Cleared before the reward and the closed event, so their handlers find the ad already down.
    self->showing_ = false;
    if (onReward) onReward(Reward{});
    // Checked again because onReward may have destroyed the ad.
    if (!self->destroyed_) self->onAdFullScreenContentClosed.invoke();
  });
}

// The ad's scheduled entries still hold it until their time comes, so destroying it does not free
// it at once if it has been shown and has not yet closed.
void FullScreenAd::destroy() {
  logCall("destroy");
  if (destroyed_) return;
  destroyed_ = true;
  showing_ = false;
  onAdFullScreenContentOpened.clear();
  onAdFullScreenContentClosed.clear();
}

InterstitialAd::InterstitialAd(std::weak_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId), "interstitial") {}

void InterstitialAd::load(Network& network, std::string unitId, const AdRequest&, LoadCallback callback) {
  requestFullScreen<InterstitialAd>(
      network.core_, std::move(unitId), "interstitial", std::move(callback),
      [](std::weak_ptr<detail::Core> core, std::string id) {
        return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(core), std::move(id)));
      });
}

RewardedAd::RewardedAd(std::weak_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId), "rewarded") {}

void RewardedAd::load(Network& network, std::string unitId, const AdRequest&, LoadCallback callback) {
  requestFullScreen<RewardedAd>(network.core_, std::move(unitId), "rewarded", std::move(callback),
                                [](std::weak_ptr<detail::Core> core, std::string id) {
                                  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(core), std::move(id)));
                                });
}

// An empty onReward is accepted, and the ad then behaves as with the plain show().
void RewardedAd::show(std::function<void(const Reward&)> onReward) { showWithReward(std::move(onReward)); }

}  // namespace dc::adnet
