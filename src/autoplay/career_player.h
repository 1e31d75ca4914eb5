#pragma once
// Plays career levels from their starts with the vehicles' own inputs
// only: each level's plan of steps (drive to the bin the level put out,
// empty it, drive to the yard, dock, dump, sweep, load the buckets, fly the
// containers), reading what to do next from the scene as a player reads
// the screen, and pressing the dialogs' OK. The level is opened as the
// level selection leaves it; the prefs (the saved progress) are the
// engine's, so levels played one after another carry progress as a player
// would.
#include <functional>
#include <string>

#include "autoplay/play_stopped.h"

namespace dc {
class Engine;
}

namespace dc::autoplay {

inline constexpr int kFirstLevel = 1, kLastLevel = 10;

// A career level's or a side job's play.
struct LevelResult {
  int level = 0;
  std::string job;  // a side job's name ("towing 3", "checkpoint run"); empty for a career level
  Outcome outcome = Outcome::Stuck;
  std::string cause;    // Failed: the game's cause ("hit a car"); Stuck: what and where
  double seconds = 0;   // game time from the level's start to its end or stop
  double distance = 0;  // metres the vehicles covered over the ground
};

// The line the command prints: "level 3: completed in 427.2 s",
// "level 4: failed: hit a car at 93.1 s", "level 6: stuck: ... at 12.0 s",
// "level 2: handed over to the player at 20.5 s";
// a side job by its name ("towing 3: completed in 40.1 s").
std::string describe(const LevelResult& r);
const char* outcomeName(Outcome o);  // "completed", "failed", "stuck", "handed over"

class CareerPlayer {
 public:
  // Frames of `frame` seconds of game time.
  CareerPlayer(Engine& engine, double frame);

  // Called after each frame (the window draws and paces there); it may
  // throw PlayStopped to end the level's play where it is.
  void setFrameHook(std::function<void()> hook) { hook_ = std::move(hook); }

  // Opens career level `level` (1..10) and plays it to its end.
  LevelResult play(int level);

 private:
  Engine& engine_;
  double frame_;
  std::function<void()> hook_;
};

}  // namespace dc::autoplay
