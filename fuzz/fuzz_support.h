#pragma once
// What the fuzz targets share: a scratch directory for the files an input
// becomes, and the source tree's assets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/engine/engine.h"

namespace dc::fuzz {

// The source tree's assets folder (the real catalogue, prefabs and scenes).
std::filesystem::path assetsDir();

// A code-only engine's configuration over the source tree's assets.
EngineConfig engineConfig();

// A fresh directory under the system's temp folder, one per process, removed
// at exit.
const std::filesystem::path& scratchDir();

// Replaces `file` with exactly `bytes`.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace dc::fuzz
