#pragma once
// How a played level or one of its steps ends when it does not go through:
// the level failed (the game's own cause), the vehicle got stuck or a wait
// ran out (where and what for), or the person watching took the controls.
// Steps (and the window's frame hook) throw it; the level's plan catches it
// and reports it.
#include <stdexcept>
#include <string>

namespace dc::autoplay {

enum class Outcome { Completed, Failed, Stuck, HandedOver };

class PlayStopped : public std::runtime_error {
 public:
  // `at`: seconds of game time since the level started; negative when the
  // thrower does not know it (the play's catcher puts it in).
  PlayStopped(Outcome outcome, const std::string& why, double at)
      : std::runtime_error(why), outcome_(outcome), at_(at) {}
  Outcome outcome() const { return outcome_; }
  double at() const { return at_; }

 private:
  Outcome outcome_;
  double at_;
};

}  // namespace dc::autoplay
