#pragma once
// The UI's pictures, as coverage masks packed into one texture. Every
// texture of the asset catalogue with an image file has a mask here: the
// image's alpha, or its brightness when it has no alpha, scaled down to at
// most kMaxSide pixels a side. The UI draws a picture as its colour times
// the mask, so a white picture takes the colour the catalogue gives it.
// Built on the CPU; the UI renderer uploads it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace dc {

struct AssetCatalogue;

class SpriteAtlas {
 public:
  static constexpr int kMaxSide = 128;
  static constexpr int kMinSize = 256, kMaxSize = 2048;

  // Reads every image the catalogue names (relative to `assetsDir`) and
  // packs the masks, dropping what was packed before. False with `error`
  // naming the texture and the file that failed.
  bool init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error);

  // The mask of a texture as (u0, v0, u1, v1), top-left to bottom-right, or
  // null when it has none.
  const Vec4* uv(std::string_view name) const;
  bool empty() const noexcept { return uvs_.empty(); }
  // Width and height in pixels (0 when empty), and the rows, top first, one
  // byte of coverage a pixel.
  int size() const noexcept { return size_; }
  std::span<const std::uint8_t> pixels() const noexcept { return pixels_; }

 private:
  int size_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::map<std::string, Vec4, std::less<>> uvs_;
};

}  // namespace dc
