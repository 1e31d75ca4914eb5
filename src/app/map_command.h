#pragma once
// `dustcart map`: loads a scene without running it and writes its top-down
// picture (app/map_picture.h) as a PNG file, with a career level's stops
// when asked.
#include <iosfwd>

#include "app/cli.h"

namespace dc::cli {

// Returns the exit status: 0 written, 2 a bad argument or an unwritable
// `--out`, 3 the scene failed to load. Never leaves a partial file at `--out`.
int runMap(const MapOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dc::cli
