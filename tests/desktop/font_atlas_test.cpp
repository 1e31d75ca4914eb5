#include "platform/desktop/font_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dc {
namespace {

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"Az", {U'A', U'z'}},
      {"\xC3\xA9", {0xE9}},                                    // two bytes
      {"\xE2\x82\xAC", {0x20AC}},                              // three bytes
      {"\xF0\x9F\x9A\x9B", {0x1F69B}},                         // four bytes
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong '/'
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong, three bytes
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\xE2\x82", {0xFFFD, 0xFFFD}},                          // truncated at the end
      {"\xC3"
       "A",
       {0xFFFD, U'A'}},  // lead byte without its continuation
      {"\x80"
       "b",
       {0xFFFD, U'b'}},  // stray continuation byte
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    for (std::size_t i = 0; i < c.bytes.size();) got.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.expected) << "bytes of length " << c.bytes.size();
  }
}

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(atlas.load(FontAtlas::kDefaultFont, error)) << error;
  }
  FontAtlas atlas;
};

TEST(FontAtlasLoad, MissingOrBrokenFileIsAnErrorNamingIt) {
  FontAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.load("/nonexistent/NoSuchFont.ttf", error));
  EXPECT_NE(error.find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << error;
  EXPECT_FALSE(atlas.loaded());

  const std::string notAFont = DUSTCART_ASSETS_DIR "/assets.json";
  error.clear();
  EXPECT_FALSE(atlas.load(notAFont, error));
  EXPECT_NE(error.find(notAFont), std::string::npos) << error;
  // An atlas without a font measures nothing rather than crashing.
  EXPECT_EQ(atlas.measure("abc", 20), Vec2(0, 0));
}

TEST_F(FontAtlasTest, GlyphBitmapsLandInTheAtlasWithInk) {
  const Glyph& g = atlas.glyph(U'W', 32);
  ASSERT_GT(g.width, 0);
  ASSERT_GT(g.height, 0);
  EXPECT_GT(g.advance, 0);
  EXPECT_GT(g.bearingY, 0);
  int ink = 0;
  for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
    for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
      ink += atlas.pixels()[static_cast<std::size_t>(y) * FontAtlas::kSize + x] > 128;
  EXPECT_GT(ink, g.width * g.height / 8);

  // The same glyph again is the cached one; another size is another bitmap.
  EXPECT_EQ(&atlas.glyph(U'W', 32), &g);
  const Glyph& big = atlas.glyph(U'W', 64);
  EXPECT_GT(big.height, g.height);
  EXPECT_FALSE(big.atlasX == g.atlasX && big.atlasY == g.atlasY);

  // A space advances the pen but has no bitmap; the white block is white.
  const Glyph& space = atlas.glyph(U' ', 32);
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(space.width * space.height, 0);
  EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(FontAtlas::kSize) + 1], 0xFF);
}

TEST_F(FontAtlasTest, MeasureFollowsSizeLinesKerningAndUtf8) {
  const Vec2 one = atlas.measure("Dustcart", 20);
  const Vec2 two = atlas.measure("Dustcart", 40);
  EXPECT_GT(one.x, 0);
  EXPECT_NEAR(two.x / one.x, 2.0f, 0.15f);
  const FontMetrics m = atlas.metrics(20);
  EXPECT_FLOAT_EQ(one.y, m.lineHeight);

  const Vec2 lines = atlas.measure("Dustcart\nDust", 20);
  EXPECT_FLOAT_EQ(lines.x, one.x);
  EXPECT_FLOAT_EQ(lines.y, 2 * m.lineHeight);

  // The font kerns "AV" tighter than the sum of the advances.
  EXPECT_LT(atlas.kerning(U'A', U'V', 40), 0);
  EXPECT_LT(atlas.measure("AV", 40).x, atlas.glyph(U'A', 40).advance + atlas.glyph(U'V', 40).advance);

  // Control characters take no room; a code point the font lacks shows its
  // missing-glyph box rather than nothing.
  EXPECT_NEAR(atlas.measure("a\rb", 20).x, atlas.measure("ab", 20).x, 1.0f);
  EXPECT_GT(atlas.glyph(0x10FFFD, 20).width, 0);

  // "é" as UTF-8 is one glyph, not two replacement boxes.
  EXPECT_FLOAT_EQ(atlas.measure("\xC3\xA9", 20).x, atlas.glyph(0xE9, 20).advance);
}

TEST_F(FontAtlasTest, LayoutPlacesGlyphsOnOneBaselineLeftToRight) {
  std::vector<Vec2> corners;
  atlas.layout("Hi\nH", 30, [&](const Glyph&, Vec2 topLeft) { corners.push_back(topLeft); });
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_FLOAT_EQ(corners[0].y, corners[1].y - (atlas.glyph(U'H', 30).bearingY - atlas.glyph(U'i', 30).bearingY));
  EXPECT_GT(corners[1].x, corners[0].x);
  EXPECT_FLOAT_EQ(corners[2].x, corners[0].x);
  EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, atlas.metrics(30).lineHeight);
}

TEST_F(FontAtlasTest, AFullAtlasStartsOverAndReportsIt) {
  const std::uint64_t before = atlas.generation();
  (void)atlas.takeDirtyRows();
  atlas.glyph(U'a', 20);
  const FontAtlas::Rows rows = atlas.takeDirtyRows();
  EXPECT_LT(rows.first, rows.end);
  EXPECT_EQ(atlas.takeDirtyRows().end, 0) << "taking the rows clears them";
  // Large glyphs of many code points overflow the atlas.
  for (char32_t c = U'A'; c <= U'z'; ++c) atlas.glyph(c, 250);
  EXPECT_GT(atlas.generation(), before);
  const Glyph& g = atlas.glyph(U'z', 250);
  EXPECT_GT(g.width, 0) << "the glyph that overflowed is in the new atlas";
}

}  // namespace
}  // namespace dc
