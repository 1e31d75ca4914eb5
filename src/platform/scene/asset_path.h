#pragma once
// The one rule for a file a data file names under the assets folder: once
// every `..` and symbolic link is resolved, it lies inside the folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace dc {

// Why `relative` (a path from a catalogue entry, a build list or a name made
// into a file name) may not be opened under the assets folder `root`, or ""
// when it may: it has no NUL character, and with `root` and every link
// resolved (as far as the path exists; the rest lexically) it names something
// inside `root`, not `root` itself. An absolute path is judged the same way.
std::string assetPathError(const std::filesystem::path& root, std::string_view relative);

}  // namespace dc
