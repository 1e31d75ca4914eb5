#pragma once
// `dustcart autoplay`: career levels played by the game itself, one after
// another on one engine (so progress carries from level to level as a
// player's would), one line each on `out`; the report, if asked for.
#include <functional>
#include <iosfwd>

#include "app/cli.h"

namespace dc::cli {

// Called with the engine once it is made, before the first level: the
// window program draws and paces each frame there. It may be empty.
using AutoplayFrames = std::function<std::function<void()>(Engine& engine)>;

// Plays the levels; returns kDone when every one completed, kNotCompleted
// when one did not, kSceneFailed when the game could not start, kBadInput
// when the report could not be written.
int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err, const AutoplayFrames& frames = {});

}  // namespace dc::cli
