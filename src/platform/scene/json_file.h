#pragma once
// Reads a JSON file from outside the program for the scene and asset loaders:
// any fault (a missing file, one that is not a regular file or is over the
// size limit of platform/core/file_io.h, bad JSON, nesting too deep, a number
// out of range) becomes a SceneError naming the file.
#include <filesystem>

#include "platform/core/json_fwd.h"

namespace dc {

Json readJsonFile(const std::filesystem::path& file);  // throws SceneError

}  // namespace dc
