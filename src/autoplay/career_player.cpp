#include "autoplay/career_player.h"

#include <fmt/core.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/ads_manager.h"
#include "autoplay/bucket_truck_jobs.h"
#include "autoplay/drive_loop.h"
#include "autoplay/drum_truck_jobs.h"
#include "autoplay/heli_jobs.h"
#include "autoplay/heli_pilot.h"
#include "autoplay/road_graph.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::autoplay {

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Completed:
      return "completed";
    case Outcome::Failed:
      return "failed";
    case Outcome::HandedOver:
      return "handed over";
    case Outcome::Stuck:
      break;
  }
  return "stuck";
}

std::string describe(const LevelResult& r) {
  const std::string what = r.job.empty() ? fmt::format("level {}", r.level) : r.job;
  if (r.outcome == Outcome::Completed) return fmt::format("{}: completed in {:.1f} s", what, r.seconds);
  if (r.outcome == Outcome::HandedOver)
    return fmt::format("{}: handed over to the player at {:.1f} s", what, r.seconds);
  return fmt::format("{}: {}: {} at {:.1f} s", what, outcomeName(r.outcome), r.cause, r.seconds);
}

namespace {

constexpr const char* kDumpDialogue = "CareerManager/Canvas/DumpGarbageDialogue";
constexpr double kNextLimit = 12;      // s for the level's next thing to come out after a step
constexpr double kEndLimit = 30;       // s for the level-complete panel
constexpr double kEndsAfterBin = 3.5;  // s a level that ends with a bin takes to say so

// One level's play: the vehicles' drivers as the level brings them out,
// and its plan.
class LevelPlay {
 public:
  LevelPlay(Engine& engine, driver::DriveLoop& loop, int level)
      : engine_(engine),
        loop_(loop),
        level_(level),
        screen_(engine, loop, loop.time()),
        roads_(driver::RoadGraph::read()) {}

  // The fingers come off every control, for the next level's play or for
  // the player who takes over.
  ~LevelPlay() {
    if (pilot_) pilot_->releaseKeys();
    for (const auto& t : trucks_) t->letGo();
  }
  LevelPlay(const LevelPlay&) = delete;
  LevelPlay& operator=(const LevelPlay&) = delete;

  Screen& screen() { return screen_; }

  void play() {
    switch (level_) {
      case 1:
      case 3:
      case 5:
        drumTruckStage();
        break;
      case 2:
        takeBucketTruck();
        bucketJobs().sweep({0, 1, 2, 3, 4, 5});
        break;
      case 4:
        takeBucketTruck();
        bucketJobs().sweep({0, 6, 1, 2});
        bucketJobs().sweep({3});
        for (int i = 0; i < 3; ++i) loadNextBucket();
        bucketJobs().sweep({4});
        loadNextBucket();
        bucketJobs().sweep({5});
        break;
      case 6:
        takeBucketTruck();
        bucketJobs().sweep({5, 4, 3, 2, 1, 0});
        loadNextBucket();
        loadNextBucket();
        bucketJobs().dumpAtYard();
        break;
      case 7:
        takeHeli();
        heliJobs().deliver(levelPath("Containers/0"), levelPath("DropZone"));
        okDialog("the junkyard dialog");
        heliJobs().deliver(levelPath("SecondContainer"), levelPath("DropZone2"));
        break;
      case 8:
        drumTruckStage();
        takeHeli();
        heliJobs().deliver(levelPath("Containers/0"), levelPath("DropZone"));
        break;
      case 9:
        takeBucketTruck();
        loadNextBucket();
        loadNextBucket();
        // The avenue's southbound lane from the north end: every patch in one pass.
        bucketJobs().sweep({5, 4, 3, 2, 1, 7, 0, 6});
        bucketJobs().dumpAtYard();
        takeHeli();
        heliJobs().deliver(levelPath("Containers/0"), levelPath("DropZone"));
        break;
      case 10:
        drumTruckStage();
        takeBucketTruck();
        bucketJobs().sweep({0, 6, 1, 7, 2, 8, 3, 4, 5});  // west to east
        loadNextBucket();
        loadNextBucket();
        bucketJobs().dumpAtYard();
        takeHeli();
        heliJobs().deliver(levelPath("Containers/0"), levelPath("DropZone"));
        break;
      default:
        screen_.stuck(fmt::format("no career level {}", level_));
    }
    untilNext([&] { return screen_.shown(kLevelComplete); }, "the level-complete panel", kEndLimit);
  }

  double distance() const {
    double d = 0;
    for (const auto& t : trucks_) d += t->distanceDriven();
    if (pilot_) d += pilot_->distanceFlown();
    return d;
  }

 private:
  std::string levelPath(const std::string& rest) const { return fmt::format("Levels/Level{}/{}", level_, rest); }
  std::string congrats() const { return levelPath("Canvas/CongratsDialog"); }

  // Frames until `done` holds, pressing OK on each congratulation dialog
  // that comes up meanwhile.
  void untilNext(const std::function<bool()>& done, const std::string& what, double limit = kNextLimit) {
    for (;;) {
      screen_.waitFor([&] { return done() || screen_.shown(congrats()); }, limit, what);
      if (!screen_.shown(congrats())) return;
      screen_.tap(congrats() + "/Ok");
    }
  }

  // The congratulation dialog that a step brings up, and its OK.
  void okDialog(const std::string& what) {
    screen_.waitFor([&] { return screen_.shown(congrats()); }, 1, what);
    screen_.tap(congrats() + "/Ok");
  }

  driver::TruckDriver& newDriver(GameObject& truck) {
    trucks_.push_back(std::make_unique<driver::TruckDriver>(truck));
    loop_.add(*trucks_.back());
    return *trucks_.back();
  }

  // The first truck's stage, read off the screen: to each bin the level
  // puts out, and to the yard once the truck is to be dumped, until the
  // level takes the truck away or ends.
  void drumTruckStage() {
    untilNext([&] { return screen_.shown(kDrumTruck); }, "the first truck");
    driver::TruckDriver& d = newDriver(screen_.get(kDrumTruck));
    DrumTruckJobs jobs(screen_, roads_, d);
    bool dumped = false;
    int last = -1;  // the spawn point of the last bin emptied
    for (;;) {
      untilNext(
          [&] {
            return !screen_.shown(kDrumTruck) || screen_.shown(kLevelComplete) || jobs.binSpawn(last) >= 0 ||
                   (!dumped && (screen_.shown(DrumTruckJobs::kDumpSign) || screen_.shown(kDumpDialogue)));
          },
          "the next bin or the yard");
      if (!screen_.shown(kDrumTruck) || screen_.shown(kLevelComplete)) return;
      if (const int k = jobs.binSpawn(last); k >= 0) {
        last = k;
        jobs.driveToBin(k);
        jobs.emptyBin();
        loop_.frame();  // the level reads the slider
        dumped = false;
        continue;
      }
      // A level that ends with its last bin says so within seconds (the
      // yard's sign may still stand from before); otherwise to the yard.
      if (levelEnds(kEndsAfterBin)) return;
      jobs.driveToYardAndDock();
      jobs.dumpAtYard();
      dumped = true;
    }
  }

  // Whether the level takes the truck away, saves or ends within `seconds`.
  bool levelEnds(double seconds) {
    const int saved = engine_.prefs().getInt(keys::CompletedLevels);
    return loop_.runUntil(
               [&] {
                 screen_.stopIfFailed();
                 return !screen_.shown(kDrumTruck) || screen_.shown(kLevelComplete) ||
                        engine_.prefs().getInt(keys::CompletedLevels) != saved;
               },
               seconds) >= 0;
  }

  void takeBucketTruck() {
    untilNext([&] { return screen_.shown(kBucketTruck); }, "the second truck");
    bucket_ = std::make_unique<BucketTruckJobs>(screen_, roads_, newDriver(screen_.get(kBucketTruck)));
    loop_.run(0.5);  // settle on the wheels
    bucket_->switchSweeperOn();
  }
  BucketTruckJobs& bucketJobs() { return *bucket_; }

  // The bucket wherever the level has put it out.
  void loadNextBucket() {
    untilNext([&] { return bucket_->bucketSpawn(lastBucket_) >= 0; }, "the next bucket");
    lastBucket_ = bucket_->bucketSpawn(lastBucket_);
    bucket_->loadBucket(lastBucket_);
  }

  void takeHeli() {
    untilNext([&] { return screen_.shown(kHeli); }, "the helicopter");
    for (const auto& t : trucks_) t->hold();
    pilot_ = std::make_unique<driver::HeliPilot>(screen_.get(kHeli), engine_.input());
    loop_.add(*pilot_);
    heli_ = std::make_unique<HeliJobs>(screen_, *pilot_);
  }
  HeliJobs& heliJobs() { return *heli_; }

  Engine& engine_;
  driver::DriveLoop& loop_;
  int level_;
  Screen screen_;
  driver::RoadGraph roads_;
  std::vector<std::unique_ptr<driver::TruckDriver>> trucks_;
  std::unique_ptr<driver::HeliPilot> pilot_;
  std::unique_ptr<BucketTruckJobs> bucket_;
  int lastBucket_ = -1;  // the spawn point of the last bucket loaded
  std::unique_ptr<HeliJobs> heli_;
};

}  // namespace

CareerPlayer::CareerPlayer(Engine& engine, double frame) : engine_(engine), frame_(frame) {
  // The ad manager the splash screen leaves for the rest of the game, as
  // the career scene finds it when the player comes to it.
  if (!AdsManager::Instance) GameObject::create("AdsManager")->addComponent<AdsManager>();
}

LevelResult CareerPlayer::play(int level) {
  LevelResult r;
  r.level = level;
  if (level < kFirstLevel || level > kLastLevel) {
    r.cause = fmt::format("no career level {}", level);
    return r;
  }
  // As the level selection leaves it; the trucks are driven as the arrows steer.
  GameConstants::resetToInitialValues();
  GameConstants::gameMode = std::string(ids::mode::Career);
  GameConstants::controls = std::string(ids::controls::Arrow);
  GameConstants::loadedLevel = level - 1;
  if (const auto error = engine_.loadSceneNow(ids::build::CareerMode)) {
    r.cause = fmt::format("the career scene failed to load: {}", error->what());
    return r;
  }
  driver::DriveLoop loop(engine_, frame_);
  loop.setFrameHook(hook_);
  loop.frame();
  std::optional<LevelPlay> play;
  try {
    play.emplace(engine_, loop, level);
    play->play();
    r.outcome = Outcome::Completed;
    r.seconds = play->screen().sinceStart();
  } catch (const PlayStopped& e) {
    r.outcome = e.outcome();
    r.cause = e.what();
    r.seconds = e.at() >= 0 ? e.at() : play ? play->screen().sinceStart() : 0;
  } catch (const std::exception& e) {  // a scene whose roads make no network, a driver refusing its truck
    r.cause = e.what();
    r.seconds = play ? play->screen().sinceStart() : 0;
  }
  r.distance = play ? play->distance() : 0;
  return r;
}

}  // namespace dc::autoplay
