#include "autoplay/side_jobs.h"

#include <fmt/core.h>

#include <cmath>
#include <optional>
#include <utility>

#include "autoplay/crane_jobs.h"
#include "autoplay/drive_loop.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "frontend/jobs_menu.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/services/prefs.h"
#include "platform/vehicles/car_controller.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc::autoplay {

namespace {

constexpr double kTowLimit = 120;  // s of game time for a tow down the road
constexpr double kIntro = 5;       // s for the aeroplane's intro to hand over
constexpr double kRunLimit = 120;  // s for the checkpoint run

// A destination judges a delivery once: its trigger is then switched off.
bool delivered(const Screen& s, const std::string& goal) {
  const GameObject* g = s.find(goal);
  const BoxCollider* trigger = g ? g->getComponent<BoxCollider>() : nullptr;
  return trigger && !trigger->enabled();
}

// Runs `f` when the scope ends, however it ends: a job that gets stuck
// throws, and its distance is still wanted for the report.
template <class F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(std::move(f)) {}
  ~AtExit() { f_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F f_;
};

// Metres a vehicle covers over the ground, frame by frame.
class Odometer final : public driver::Autopilot {
 public:
  explicit Odometer(const Screen& screen) : screen_(screen) {}
  void watch(const std::string& path) {
    path_ = path;
    seen_ = false;
  }
  void tick(float) override {
    const GameObject* g = path_.empty() ? nullptr : screen_.find(path_);
    if (!g) return;
    const Vec2 here(g->position().x, g->position().z);
    if (seen_) metres_ += glm::distance(here, last_);
    last_ = here;
    seen_ = true;
  }
  double metres() const { return metres_; }

 private:
  const Screen& screen_;
  std::string path_;
  Vec2 last_{0};
  bool seen_ = false;
  double metres_ = 0;
};

}  // namespace

SideJobs::SideJobs(Engine& engine, double frame) : engine_(engine), frame_(frame) {}

LevelResult SideJobs::playJob(const std::string& name, int scene, int level, const std::function<void(Screen&)>& play) {
  LevelResult r;
  r.job = name;
  GameConstants::resetToInitialValues();
  // The trucks are driven as the arrows steer, whatever the player's choice.
  GameConstants::controls = std::string(ids::controls::Arrow);
  engine_.prefs().setInt(keys::level, level);
  if (const auto error = engine_.loadSceneNow(scene)) {
    r.cause = fmt::format("the scene failed to load: {}", error->what());
    return r;
  }
  driver::DriveLoop loop(engine_, frame_);
  loop.setFrameHook(hook_);
  loop.frame();
  Screen screen(engine_, loop, loop.time());
  try {
    play(screen);
    r.outcome = Outcome::Completed;
    r.seconds = screen.sinceStart();
  } catch (const PlayStopped& e) {
    r.outcome = e.outcome();
    r.cause = e.what();
    r.seconds = e.at() >= 0 ? e.at() : screen.sinceStart();
  } catch (const std::exception& e) {
    r.cause = e.what();
    r.seconds = screen.sinceStart();
  }
  return r;
}

LevelResult SideJobs::towing(int level) {
  double metres = 0;
  LevelResult r = playJob(fmt::format("towing {}", level), ids::build::Towing, level, [&](Screen& s) {
    Odometer odometer(s);
    s.loop().add(odometer);
    const AtExit keep([&] { metres = odometer.metres(); });
    if (s.shown("Road/TowTruck")) {
      odometer.watch("Road/TowTruck");
      s.holdUntil(
          "Road/TowTruck/Hud/Accelerator", [&] { return delivered(s, "Road/Destination"); }, kTowLimit,
          "the towed vehicle delivered");
      return;
    }
    // The aeroplane: its intro hands over to the tug, driven up to the
    // hitch, stopped, coupled by the hitch button, then on to the plane's
    // destination.
    s.waitFor([&] { return s.shown("Flug/Tug"); }, kIntro, "the tug");
    odometer.watch("Flug/Tug");
    const CarController* tug = s.get("Flug/Tug").getComponent<CarController>();
    s.holdUntil(
        "Flug/Tug/Hud/Accelerator", [&] { return s.shown("Flug/HingeButton"); }, kTowLimit, "the hitch button");
    s.holdUntil(
        "Flug/Tug/Hud/Brake", [&] { return std::abs(tug->signedSpeed()) < 0.2f; }, 10, "the tug stopped");
    s.tapPicture("Flug/HingeButton");
    if (!s.shown("Flug/TowBar")) s.stuck("the hitch button did not couple the aeroplane");
    s.holdUntil(
        "Flug/Tug/Hud/Accelerator", [&] { return delivered(s, "Flug/PlaneDestination"); }, kTowLimit,
        "the aeroplane delivered");
  });
  r.distance = metres;
  return r;
}

LevelResult SideJobs::checkpointRun() {
  double metres = 0;
  LevelResult r = playJob("checkpoint run", ids::build::CheckpointRun, JobsMenu::kCheckpointRunLevel, [&](Screen& s) {
    // The run is driven as the arrows steer, whatever the player's choice.
    GameObject& truck = s.get("Vehicles/DrumTruck");
    driver::TruckDriver d(truck);
    s.loop().add(d);
    const AtExit keep([&] { metres = d.distanceDriven(); });
    s.loop().run(0.5);  // settle on the springs
    // Down the road through the checkpoints, whose last opens the game-over screen.
    const GameObject* last = nullptr;
    const GameObject& all = s.get("Checkpoints");
    for (std::size_t i = 0; i < all.childCount(); ++i)
      if (!last || all.child(i)->position().z > last->position().z) last = all.child(i);
    if (!last) s.stuck("no checkpoints");
    const Vec3 end = last->position() + Vec3(0, 0, 20);
    d.follow(driver::Route{{truck.position(), Vec3(end.x, 0, end.z)}, glm::distance(truck.position(), end)});
    const auto over = [&] { return s.engine().activeScene()->name() == ids::scene::GameOver; };
    s.waitFor([&] { return over() || d.done(); }, kRunLimit, "the last checkpoint");
    if (!over())
      s.stuck(fmt::format("the truck stopped at {:.1f}, {:.1f} short of the last checkpoint", d.position().x,
                          d.position().z));
    if (engine_.prefs().getString(keys::levelState) != "completed") s.stuck("the run ended without completing");
  });
  r.distance = metres;
  return r;
}

LevelResult SideJobs::craneJob(const std::string& name, const std::string& job, const std::string& pad,
                               void (CraneJobs::*work)()) {
  double metres = 0;
  LevelResult r = playJob(name, ids::build::CraneSite, engine_.prefs().getInt(keys::level), [&](Screen& s) {
    driver::TruckDriver d(s.get(CraneJobs::kTruck));
    s.loop().add(d);
    const AtExit keep([&] { metres = d.distanceDriven(); });
    s.loop().run(0.5);  // settle on the springs
    CraneJobs crane(s, d);
    crane.driveOntoPad(job, pad);
    d.letGo();  // the job has put the truck away
    (crane.*work)();
  });
  r.distance = metres;
  return r;
}

LevelResult SideJobs::craneDigger() { return craneJob("crane digger", "DiggerJob", "DiggerPad", &CraneJobs::dig); }
LevelResult SideJobs::craneLifter() { return craneJob("crane lifter", "LifterJob", "LifterPad", &CraneJobs::lift); }

}  // namespace dc::autoplay
