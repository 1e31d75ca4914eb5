/*
 * Rasterises glyphs on demand with FreeType into one square, single-channel atlas, and measures
 * text from the same cached data. glyph looks in its cache, then renders, finds room through fit
 * and copies the pixels with blit, which widens the dirty row range that takeDirtyRows hands over
 * for upload. When the atlas is full it starts over and generation_ rises, so texture coordinates
 * handed out earlier no longer hold. Until load succeeds there is no face, and glyphs and metrics
 * come back empty.
 */
#include "platform/desktop/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <system_error>

namespace dc {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kPadding = 1;    // empty pixels around each bitmap, so filtering never bleeds
constexpr int kWhiteSize = 4;  // the white block's side; its inner texels are sampled

bool continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// The size sits above the 32 bits of the code point, so the same character at two sizes gets two
// entries.
std::uint64_t glyphKey(char32_t c, int pixelSize) noexcept {
  return (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(c);
}

std::string freetypeError(FT_Error e) {
  // FreeType returns null here when built without its error strings.
  if (const char* s = FT_Error_String(e)) return s;
  return "FreeType error " + std::to_string(e);
}

}  // namespace

// Needs i < s.size(). Each call moves i on by at least one byte, so loops over the text end; a
// malformed sequence gives the replacement character and skips just its first byte, and decoding
// resumes at the next. For example E2 82 AC builds 0x2, 0x82, then 0x20AC.
char32_t decodeUtf8(std::string_view s, std::size_t& i) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t c = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // Bytes 80 to C1 match no branch: they are continuation bytes or would start overlong forms.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    ++i;
    return kReplacement;
  }
  // The length test comes first, so the second byte is read only when the whole sequence fits.
  if (i + static_cast<std::size_t>(length) > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if (!continuation(b)) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return c;
}

struct FontAtlas::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  // The face goes before the library it belongs to. Either may be null when load gave up halfway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

// Drops the old font first, so a failed load leaves none. The new face is kept only once it has
// passed every check; until then f frees it on each early return.
bool FontAtlas::load(const std::filesystem::path& file, std::string& error) {
  face_.reset();
  file_ = file;
  reset();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "font file not found: " + file.string();
    return false;
  }
  auto f = std::make_unique<Face>();
  if (const FT_Error e = FT_Init_FreeType(&f->library)) {
    error = "cannot start FreeType for font file " + file.string() + ": " + freetypeError(e);
    return false;
  }
  if (const FT_Error e = FT_New_Face(f->library, file.c_str(), 0, &f->face)) {
    error = "cannot read font file " + file.string() + ": " + freetypeError(e);
    return false;
  }
  if (!FT_IS_SCALABLE(f->face)) {
    error = "font file " + file.string() + " is not a scalable font";
    return false;
  }
  // glyph and kerning look characters up by Unicode code point, which needs this map.
  if (FT_Select_Charmap(f->face, FT_ENCODING_UNICODE) != 0) {
    error = "font file " + file.string() + " has no Unicode character map";
    return false;
  }
  face_ = std::move(f);
  return true;
}

void FontAtlas::reset() {
  glyphs_.clear();
  kerning_.clear();
  metrics_.clear();
  pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  for (int y = 0; y < kWhiteSize; ++y) std::memset(&pixels_[static_cast<std::size_t>(y) * kSize], 0xFF, kWhiteSize);
  // The first shelf begins right of the white block, which must survive every restart for whiteUv.
  shelfX_ = kWhiteSize + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhiteSize;
  ++generation_;
  // Every row was rewritten, so the whole atlas needs uploading again.
  dirty_ = {0, kSize};
}

bool FontAtlas::setSize(int pixelSize) {
  if (!face_) return false;
  if (sizeSet_ == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  sizeSet_ = pixelSize;
  return true;
}

// Fills shelves from left to right and opens a new one below the tallest glyph when a row is full.
// After a reset, a 20 by 30 glyph lands at (5, 0); the next starts at x 26, and the next shelf at
// y 31. On failure x and y are left untouched.
bool FontAtlas::place(int w, int h, int& x, int& y) {
  if (w + kPadding > kSize || h + kPadding > kSize) return false;
  if (shelfX_ + w + kPadding > kSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void FontAtlas::blit(const std::uint8_t* src, int pitch, int w, int h, int x, int y) {
  for (int row = 0; row < h; ++row) {
    // The pitch is the signed distance between rows: it may exceed w, or be negative and step
    // backwards.
    const std::uint8_t* from = src + static_cast<std::ptrdiff_t>(row) * pitch;
    std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * kSize + static_cast<std::size_t>(x)], from,
                static_cast<std::size_t>(w));
  }
  // Equal ends mean nothing is dirty. Otherwise the range grows to cover both: 10 to 20 and 40 to
  // 45 become 10 to 45.
  if (dirty_.first == dirty_.end) {
    dirty_ = {y, y + h};
  } else {
    dirty_.first = std::min(dirty_.first, y);
    dirty_.end = std::max(dirty_.end, y + h);
  }
}

// Forgets the range as it returns it, so the caller must upload these rows or the change is lost.
FontAtlas::Rows FontAtlas::takeDirtyRows() noexcept {
  const Rows rows = dirty_;
  dirty_ = {};
  return rows;
}

bool FontAtlas::fit(int w, int h, int& x, int& y) {
  if (place(w, h, x, y)) return true;
  reset();  // full: start over with only the glyph being added
  return place(w, h, x, y);
}

const Glyph& FontAtlas::glyph(char32_t codepoint, int pixelSize) {
  // Clamped before the key is made, so sizes out of range share the entry of the nearest limit.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::uint64_t key = glyphKey(codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Control characters (tabs, carriage returns) take no room and draw nothing.
  if (codepoint < 0x20 || codepoint == 0x7F || !setSize(pixelSize)) return empty_;

  FT_Face face = face_->face;
  // Built outside the cache because fit may clear it. For the same reason, a reference returned
  // earlier must not be kept across later calls.
  Glyph g;
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  // If the character's glyph fails to load, the font's missing-glyph shape (index 0) is tried.
  // When both fail the blank entry is cached, so it is not tried again.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0 && FT_Load_Glyph(face, 0, FT_LOAD_RENDER) != 0)
    return glyphs_.emplace(key, g).first->second;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // FreeType counts in 1/64 pixel: 640 is 10 pixels.
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  // A space has no bitmap but keeps its advance, so it still moves the pen.
  if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && fit(w, h, g.atlasX, g.atlasY)) {
    g.width = w;
    g.height = h;
    // A negative pitch stores the rows bottom-up from the end of the buffer.
    const std::uint8_t* top = bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - bitmap.pitch * (h - 1);
    blit(top, bitmap.pitch, w, h, g.atlasX, g.atlasY);
  }
  return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::kerning(char32_t left, char32_t right, int pixelSize) {
  if (!face_ || !FT_HAS_KERNING(face_->face)) return 0;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  // Code points take up to 21 bits and sizes 9, so the three make one key.
  const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 42) |
                            (static_cast<std::uint64_t>(left & 0x1FFFFF) << 21) | (right & 0x1FFFFF);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  float k = 0;
  FT_Face face = face_->face;
  FT_Vector delta{};
  // The size is set first because the kerning distance is scaled to the face's current size.
  if (setSize(pixelSize) && FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                                           FT_KERNING_DEFAULT, &delta) == 0)
    k = static_cast<float>(delta.x) / 64.0f;
  // Zero is stored too, so pairs without kerning are looked up just once until a reset.
  kerning_.emplace(key, k);
  return k;
}

FontMetrics FontAtlas::metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  if (!setSize(pixelSize)) return {};
  const FT_Size_Metrics& m = face_->face->size->metrics;
  // FreeType's descender is normally negative, below the baseline; it is stored here as a positive
  // depth.
  const FontMetrics fm{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
                       static_cast<float>(m.height) / 64.0f};
  metrics_.emplace(pixelSize, fm);
  return fm;
}

// The widest line by the number of lines. Empty text is 0 by 0, while a trailing newline adds a
// line: "A\n" is two high. It fetches glyphs to learn their advances, so measuring can itself
// restart the atlas.
Vec2 FontAtlas::measure(std::string_view utf8, int pixelSize) {
  if (utf8.empty()) return Vec2(0);
  const FontMetrics m = metrics(pixelSize);
  float x = 0, widest = 0;
  int lines = 1;
  char32_t prev = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = decodeUtf8(utf8, i);
    if (c == U'\n') {
      widest = std::max(widest, x);
      x = 0;
      // No kerning across a line break.
      prev = 0;
      ++lines;
      continue;
    }
    if (prev) x += kerning(prev, c, pixelSize);
    x += glyph(c, pixelSize).advance;
    prev = c;
  }
  return {std::max(widest, x), static_cast<float>(lines) * m.lineHeight};
}

Vec4 FontAtlas::uv(const Glyph& g) noexcept {
  constexpr float s = kSize;
  return {static_cast<float>(g.atlasX) / s, static_cast<float>(g.atlasY) / s,
          static_cast<float>(g.atlasX + g.width) / s, static_cast<float>(g.atlasY + g.height) / s};
}

Vec4 FontAtlas::whiteUv() noexcept {
  constexpr float s = kSize;
  // Runs from texel 1 to 3 of the 4-wide block, so filtering at the edges still blends only white.
  return {1.0f / s, 1.0f / s, (kWhiteSize - 1) / s, (kWhiteSize - 1) / s};
}

}  // namespace dc
