#pragma once
// Picture files (PNG, JPEG, BMP, TGA) read into RGBA8 pixels for the
// window's textures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dc {

struct ImageData {
  int width = 0, height = 0;
  int channels = 0;                // the file's own: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Reads `file` into `out`, its rows top first, or bottom first when
// `bottomUp` (GL's texture order). False with `error` naming the file and
// why it could not be read.
bool readImageFile(const std::filesystem::path& file, bool bottomUp, ImageData& out, std::string& error);

}  // namespace dc
