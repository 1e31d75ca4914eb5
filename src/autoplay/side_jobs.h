#pragma once
// The side jobs behind the mode menu, played by the vehicles' own inputs as
// the career levels are: each towing job (the saved level chooses what is
// towed: a road vehicle behind the tow truck, or the aeroplane behind the
// tug, coupled by its hitch button), the checkpoint run and the crane
// site's two jobs, the digger's and the lifter's. Each is opened
// as the jobs menu opens it and played to its end.
#include <functional>
#include <string>

#include "autoplay/career_player.h"

namespace dc {
class Engine;
}

namespace dc::autoplay {

class CraneJobs;
class Screen;

// The saved levels whose towing jobs there are: every career level's.
inline constexpr int kFirstTowing = 1, kLastTowing = 10;

class SideJobs {
 public:
  SideJobs(Engine& engine, double frame);
  void setFrameHook(std::function<void()> hook) { hook_ = std::move(hook); }

  // "towing K": the towing job of saved level K, until the destination
  // judges the delivery.
  LevelResult towing(int level);
  // "checkpoint run": through every checkpoint down the road, until the
  // game-over screen says completed.
  LevelResult checkpointRun();
  // "crane digger", "crane lifter": the crane site's jobs, each from the
  // site's start (autoplay/crane_jobs.h).
  LevelResult craneDigger();
  LevelResult craneLifter();

 private:
  // Opens `scene` with the saved "level" set, and runs `play` on it.
  LevelResult playJob(const std::string& name, int scene, int level, const std::function<void(Screen&)>& play);
  // The crane site's job on `pad`, worked by `work`.
  LevelResult craneJob(const std::string& name, const std::string& job, const std::string& pad,
                       void (CraneJobs::*work)());

  Engine& engine_;
  double frame_;
  std::function<void()> hook_;
};

}  // namespace dc::autoplay
