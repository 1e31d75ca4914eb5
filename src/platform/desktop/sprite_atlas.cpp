/*
 * Reads the catalogue's image files, reduces them to one-byte coverage masks and packs these into
 * one square texture. init() goes from files to masks, sorts them, tries growing squares until
 * pack() succeeds, and then copies the rows and records the texture coordinates. The members are
 * filled at the very end, so an init() that fails leaves the atlas empty.
 */
#include "platform/desktop/sprite_atlas.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/desktop/image_file.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {
namespace {

constexpr int kGap = 2;  // empty pixels between masks, so filtering never reads a neighbour

// `coverage` holds width * height bytes, row by row. `x` and `y` count once pack() has returned
// true.
struct Mask {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
  int x = 0, y = 0;  // where it is packed
};

// The image's alpha, or its brightness without one, averaged over square
// blocks until neither side is above kMaxSide.
Mask toMask(std::string name, const ImageData& image) {
  // Division rounded up: a longer side of 300 gives (300 + 127) / 128 = 3, so 100 pixels remain,
  // while 128 gives 1 and stays as it is.
  const int step =
      std::max(1, (std::max(image.width, image.height) + SpriteAtlas::kMaxSide - 1) / SpriteAtlas::kMaxSide);
  // A thin image could round down to nothing: 1000 by 5 has step 8, and 5 / 8 is 0, so the height
  // is raised to 1.
  Mask m{std::move(name), std::max(1, image.width / step), std::max(1, image.height / step), {}};
  m.coverage.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
  // `channels` decides what is read, not the stride: the pixels are stepped through four bytes at
  // a time either way.
  const bool hasAlpha = image.channels == 2 || image.channels == 4;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      int sum = 0, count = 0;
      // The upper bounds matter where a side was raised to 1 and its block reaches past the image.
      for (int sy = y * step; sy < std::min(image.height, (y + 1) * step); ++sy)
        for (int sx = x * step; sx < std::min(image.width, (x + 1) * step); ++sx) {
          const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(sy) * image.width + sx) * 4];
          sum += hasAlpha ? p[3] : (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
          ++count;
        }
      m.coverage[static_cast<std::size_t>(y) * m.width + x] = static_cast<std::uint8_t>(sum / std::max(1, count));
    }
  return m;
}

// Shelves, tallest masks first, in a square of `size`; false when they do not fit.
bool pack(std::vector<Mask>& masks, int size) {
  // Writes positions as it goes, so a failed try leaves some behind; the next, larger try
  // overwrites them. In a square of 256, a mask 128 wide lands at x = 2, and a second one would
  // need 132 + 128 + 2 = 262, so it opens a new shelf.
  int x = kGap, y = kGap, shelf = 0;
  for (Mask& m : masks) {
    if (x + m.width + kGap > size) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    // The width is tested again because a fresh shelf does not help a mask wider than the square.
    if (x + m.width + kGap > size || y + m.height + kGap > size) return false;
    m.x = x;
    m.y = y;
    x += m.width + kGap;
    shelf = std::max(shelf, m.height);
  }
  return true;
}

}  // namespace

bool SpriteAtlas::init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error) {
  size_ = 0;
  pixels_.clear();
  uvs_.clear();
  std::vector<Mask> masks;
  for (const auto& [name, look] : catalogue.textureLooks) {
    if (look.image.empty()) continue;
    ImageData image;
    std::string why;
    if (!readImageFile(assetsDir / look.image, false, image, why)) {
      error = fmt::format("texture '{}': {}", name, why);
      return false;
    }
    masks.push_back(toMask(name, image));
  }
  // No pictures is a success, with size 0.
  if (masks.empty()) return true;
  // Tallest first, then by name, so the same catalogue packs the same way.
  std::sort(masks.begin(), masks.end(),
            [](const Mask& a, const Mask& b) { return a.height != b.height ? a.height > b.height : a.name < b.name; });
  int size = kMinSize;
  // Tries kMinSize and its doublings; the limit is checked after a failed try, so kMaxSize itself
  // is tried too.
  while (!pack(masks, size)) {
    if (size >= kMaxSize) {
      error = fmt::format("the UI's pictures do not fit a {0}x{0} texture ({1} images)", kMaxSize, masks.size());
      return false;
    }
    size *= 2;
  }
  size_ = size;
  // Zero coverage keeps the gaps between masks transparent.
  pixels_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  const float s = static_cast<float>(size);
  for (const Mask& m : masks) {
    for (int y = 0; y < m.height; ++y)
      std::copy_n(m.coverage.begin() + static_cast<std::ptrdiff_t>(y) * m.width, m.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(m.y + y) * size + m.x);
    // The coordinates lie on the mask's outer edges: x = 2 and width 128 in a square of 256 give
    // 2/256 to 130/256.
    uvs_.emplace(m.name, Vec4(static_cast<float>(m.x) / s, static_cast<float>(m.y) / s,
                              static_cast<float>(m.x + m.width) / s, static_cast<float>(m.y + m.height) / s));
  }
  return true;
}

// Points into uvs_, so the result is good until the next init().
const Vec4* SpriteAtlas::uv(std::string_view name) const {
  const auto it = uvs_.find(name);
  return it == uvs_.end() ? nullptr : &it->second;
}

}  // namespace dc
