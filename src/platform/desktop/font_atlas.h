#pragma once
// Glyphs of one TrueType font rasterised on demand into a single-channel
// atlas, for the UI and for text placed in the world. Text is UTF-8; sizes
// are in pixels (the font's em height).
//
// The atlas has a fixed size. When a new glyph no longer fits, every glyph
// is dropped and packing starts over (the generation counter moves), so
// texture coordinates taken before that are stale: a caller that built
// geometry from the atlas checks the generation afterwards and builds it
// again. A small white block in the top-left corner lets solid rectangles
// share the atlas texture.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace dc {

// The next code point of `s` from byte `i`, advancing `i` past it. Malformed
// or truncated sequences, overlong forms and surrogates decode as U+FFFD and
// advance by one byte, so decoding always makes progress.
char32_t decodeUtf8(std::string_view s, std::size_t& i) noexcept;

struct Glyph {
  float advance = 0;  // pixels the pen moves after this glyph
  int width = 0;      // bitmap size in pixels (0 for blank glyphs)
  int height = 0;
  int bearingX = 0;  // pen to the bitmap's left edge
  int bearingY = 0;  // baseline up to the bitmap's top edge
  int atlasX = 0;    // bitmap's top-left corner in the atlas
  int atlasY = 0;
};

struct FontMetrics {
  float ascender = 0;    // baseline up to the top of the tallest glyphs
  float descender = 0;   // baseline down to the bottom, positive
  float lineHeight = 0;  // baseline to baseline
};

class FontAtlas {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kSize = 1024;  // width and height in pixels
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 256;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Opens a .ttf/.otf file, dropping any font loaded before. On failure
  // returns false with `error` naming the file and the reason.
  bool load(const std::filesystem::path& file, std::string& error);
  bool loaded() const noexcept { return face_ != nullptr; }
  const std::filesystem::path& file() const noexcept { return file_; }

  // The glyph of a code point at a pixel size (clamped to the supported
  // range), rasterised into the atlas the first time it is asked for. Code
  // points the font lacks give its missing-glyph box; control characters an
  // empty glyph. The reference stays valid until the next call that may
  // rasterise (glyph, layout, measure).
  const Glyph& glyph(char32_t codepoint, int pixelSize);
  // Horizontal kerning between two code points at a pixel size, in pixels.
  float kerning(char32_t left, char32_t right, int pixelSize);
  FontMetrics metrics(int pixelSize);

  // Lays out UTF-8 text from (0, 0), y down: lines split at '\n', the first
  // baseline at the ascender. Calls fn(const Glyph&, Vec2 topLeft) for each
  // glyph with a bitmap, topLeft being where the bitmap's corner goes, or
  // fn(const Glyph&, Vec2 topLeft, std::size_t byte) with the offset of the
  // glyph's first byte in `utf8`.
  template <class Fn>
  void layout(std::string_view utf8, int pixelSize, Fn&& fn);
  // Width of the widest line and the height of all lines, in pixels.
  Vec2 measure(std::string_view utf8, int pixelSize);

  // Row-major, kSize by kSize, top row first, one byte of coverage a pixel.
  std::span<const std::uint8_t> pixels() const noexcept { return pixels_; }
  // Moves whenever the atlas starts over (a new font, or a full atlas).
  std::uint64_t generation() const noexcept { return generation_; }
  // The rows changed since the last call, as [first, end); empty when none.
  // The whole atlas after a new generation.
  struct Rows {
    int first = 0, end = 0;
  };
  Rows takeDirtyRows() noexcept;

  // Texture coordinates (u0, v0, u1, v1) of a glyph's bitmap, v down.
  static Vec4 uv(const Glyph& g) noexcept;
  // Texture coordinates inside the white block, for solid rectangles.
  static Vec4 whiteUv() noexcept;

 private:
  struct Face;
  bool setSize(int pixelSize);
  bool place(int w, int h, int& x, int& y);
  bool fit(int w, int h, int& x, int& y);
  void blit(const std::uint8_t* src, int pitch, int w, int h, int x, int y);
  void reset();

  std::unique_ptr<Face> face_;
  std::filesystem::path file_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;  // by size and code point pair
  std::unordered_map<int, FontMetrics> metrics_;      // by size
  std::vector<std::uint8_t> pixels_;
  int sizeSet_ = 0;  // pixel size last given to the face
  // Shelf packing: glyphs fill rows left to right; a row is as tall as its
  // tallest glyph.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::uint64_t generation_ = 0;
  Rows dirty_;
  Glyph empty_;
};

template <class Fn>
void FontAtlas::layout(std::string_view utf8, int pixelSize, Fn&& fn) {
  const FontMetrics m = metrics(pixelSize);
  float x = 0, baseline = m.ascender;
  char32_t prev = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t byte = i;
    const char32_t c = decodeUtf8(utf8, i);
    if (c == U'\n') {
      x = 0;
      baseline += m.lineHeight;
      prev = 0;
      continue;
    }
    if (prev) x += kerning(prev, c, pixelSize);
    const Glyph& g = glyph(c, pixelSize);
    if (g.width > 0 && g.height > 0) {
      const Vec2 at(x + static_cast<float>(g.bearingX), baseline - static_cast<float>(g.bearingY));
      if constexpr (std::is_invocable_v<Fn&, const Glyph&, Vec2, std::size_t>)
        fn(g, at, byte);
      else
        fn(g, at);
    }
    x += g.advance;
    prev = c;
  }
}

}  // namespace dc
