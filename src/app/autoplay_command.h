#pragma once
// `dustcart autoplay`: career levels (and the side jobs) played by the game
// itself, one after another on one engine (so progress carries from level
// to level as a player's would), one line each on `out`; the report, if
// asked for. Headless, or shown in a window (the window program's
// AutoplayWindow).
#include <iosfwd>
#include <string>

#include "app/cli.h"

namespace dc::cli {

// The window a play is shown in: it draws each frame and paces it to real
// time, and hands the game over when the person watching touches a control.
class AutoplayWindow {
 public:
  virtual ~AutoplayWindow() = default;
  // Sets up the drawing for `engine`; empty, or why it cannot.
  virtual std::string begin(Engine& engine) = 0;
  // After each frame's step: events, drawing, pacing. Throws
  // autoplay::PlayStopped: HandedOver at a touch of a control, Stuck once
  // the window is closed.
  virtual void frame() = 0;
  virtual bool closed() const = 0;
  // After a hand-over: the player plays on until the window closes.
  virtual void playOn() = 0;
};

// Plays the levels, then the jobs; returns kDone when every one completed,
// kNotCompleted when one did not (or the player took over), kSceneFailed
// when the game could not start, kBadInput when the report could not be
// written. With a window, a hand-over or a closed window ends the list there.
int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err, AutoplayWindow* window = nullptr);

}  // namespace dc::cli
