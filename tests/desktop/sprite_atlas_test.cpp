// The UI's pictures: masks read from image files, packed, and drawn by the
// painter in the shape of their picture.
#include "platform/desktop/sprite_atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "controls/code_scene.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/ui_batch.h"
#include "platform/desktop/ui_painter.h"
#include "platform/runtime.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

namespace fs = std::filesystem;

// A picture of `channels` channels whose every pixel is `value`, with column
// 0 left empty (0) so the orientation shows.
void writePng(const fs::path& file, int w, int h, int channels, std::uint8_t value) {
  // Each row starts at `y * w * channels`, and all channels of its first pixel are cleared, alpha
  // included. The row stride passed to the writer is `w * channels`, so rows have no padding.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * channels), value);
  for (int y = 0; y < h; ++y)
    for (int c = 0; c < channels; ++c) px[static_cast<std::size_t>((y * w) * channels + c)] = 0;
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), w, h, channels, px.data(), w * channels));
}

// Each test gets its own catalogue and an atlas not yet initialised. Pictures are written to a
// directory that lasts for one test, so a test writes its files and names them with `look` before
// it calls `init`.
class SpriteAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dustcart-sprites-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& file, int w, int h, int channels, std::uint8_t value) {
    writePng(dir / file, w, h, channels, value);
  }
  void look(const std::string& name, const std::string& file) { catalogue.textureLooks[name].image = file; }
  // The mask's coverage at its (x, y), counted in its own pixels.
  int at(const Vec4& uv, int x, int y) const {
    // A mask's rectangle is in fractions of the square atlas: x and y are its left and top, z and
    // w its right and bottom. Times the atlas size they are pixels, and the mask's own offset is
    // added. Pixels are one byte each, row after row.
    const int px = static_cast<int>(uv.x * atlas.size()) + x, py = static_cast<int>(uv.y * atlas.size()) + y;
    return atlas.pixels()[static_cast<std::size_t>(py * atlas.size() + px)];
  }

  fs::path dir;
  AssetCatalogue catalogue;
  SpriteAtlas atlas;
  std::string error;
};

TEST_F(SpriteAtlasTest, MasksAreTheAlphaOrTheBrightnessScaledDownAndPackedApart) {
  write("shape.png", 40, 20, 4, 200);  // alpha 200
  write("grey.png", 16, 16, 1, 90);    // no alpha: its brightness
  write("big.png", 512, 256, 2, 255);  // grey and alpha, scaled to 128 x 64
  look("shape", "shape.png");
  look("grey", "grey.png");
  look("big", "big.png");
  // Indexing alone adds the entry, with no image set.
  catalogue.textureLooks["plain"];  // a colour only: no mask
  ASSERT_TRUE(atlas.init(catalogue, dir, error)) << error;

  EXPECT_EQ(atlas.uv("plain"), nullptr);
  EXPECT_EQ(atlas.uv("unknown"), nullptr);
  const Vec4* shape = atlas.uv("shape");
  const Vec4* grey = atlas.uv("grey");
  const Vec4* big = atlas.uv("big");
  ASSERT_TRUE(shape && grey && big);
  const float s = static_cast<float>(atlas.size());
  EXPECT_FLOAT_EQ((shape->z - shape->x) * s, 40);
  EXPECT_FLOAT_EQ((shape->w - shape->y) * s, 20);
  EXPECT_FLOAT_EQ((big->z - big->x) * s, 128);
  EXPECT_FLOAT_EQ((big->w - big->y) * s, 64);
  EXPECT_EQ(at(*shape, 5, 5), 200);
  EXPECT_EQ(at(*shape, 0, 5), 0) << "the left column stays on the left";
  EXPECT_EQ(at(*grey, 5, 5), 90);
  EXPECT_EQ(at(*big, 5, 5), 255);
  // Three columns of 255 and one of 0 average 765 / 4 = 191.25, stored as 191.
  EXPECT_EQ(at(*big, 0, 5), 191) << "a 4 x 4 block, one of its four columns empty";

  // No two masks share a pixel, and each keeps a gap to the next.
  const std::vector<const Vec4*> all{shape, grey, big};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Vec4 &a = *all[i], &b = *all[j];
      // Two rectangles are apart if one lies wholly left of, right of, above or below the other.
      // The strict test with one pixel added asks for more than a pixel between them: a mask
      // ending at 40 passes with the next at 42 but not at 41.
      const bool apart =
          a.z * s + 1 < b.x * s || b.z * s + 1 < a.x * s || a.w * s + 1 < b.y * s || b.w * s + 1 < a.y * s;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
}

TEST_F(SpriteAtlasTest, AMissingOrBrokenPictureIsAnErrorNamingTextureAndFile) {
  // This file is never written, so opening it fails, whereas the second case below has a file that
  // opens but can't be decoded.
  look("wheel", "pictures/none.png");
  EXPECT_FALSE(atlas.init(catalogue, dir, error));
  EXPECT_NE(error.find("'wheel'"), std::string::npos) << error;
  EXPECT_NE(error.find("pictures/none.png"), std::string::npos) << error;
  EXPECT_TRUE(atlas.empty());

  std::FILE* f = std::fopen((dir / "broken.png").string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);
  // Without this the missing wheel picture would still be in the catalogue and could be the one
  // reported. The same atlas is initialised again, so a failed `init` must not stop a later one
  // from reporting its own error.
  catalogue.textureLooks.clear();
  look("dial", "broken.png");
  EXPECT_FALSE(atlas.init(catalogue, dir, error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

// The painter draws an image with a picture from the sprite atlas, its fill
// taking the left part of the picture; without a picture, a plain rectangle.
class PicturePainterTest : public test::CodeScene {
 protected:
  void SetUp() override { open(screen(1280, 720)); }
  // Adds a 100 x 100 image under the canvas and returns it, so that the caller can still change
  // its fill before the scene runs.
  Image* image(GameObject* canvas, const std::string& name, const char* sprite) {
    GameObject* g = obj(name, canvas);
    g->addComponent<RectTransform>()->sizeDelta = Vec2(100, 100);
    auto* img = g->addComponent<Image>();
    img->sprite = sprite;
    return img;
  }
};

TEST_F(PicturePainterTest, ImagesTakeTheShapeOfTheirPicture) {
  const fs::path dir = fs::temp_directory_path() / ("dustcart-pictures-" + std::to_string(getpid()));
  fs::create_directories(dir);
  writePng(dir / "knob.png", 32, 32, 4, 255);
  AssetCatalogue catalogue;
  catalogue.textureLooks["knob"].image = "knob.png";
  SpriteAtlas pictures;
  std::string error;
  // The result is kept and asserted only after the directory is removed, so a failure leaves no
  // files behind. It also means the painter works from the packed atlas alone, with the picture
  // file gone.
  const bool packed = pictures.init(catalogue, dir, error);
  fs::remove_all(dir);
  ASSERT_TRUE(packed) << error;

  GameObject* canvas = obj("Canvas");
  canvas->addComponent<Canvas>();
  auto* crt = canvas->addComponent<RectTransform>();
  // Anchors from 0 to 1 with no size of its own stretch the canvas over the whole screen.
  crt->anchorMin = Vec2(0);
  crt->anchorMax = Vec2(1);
  crt->sizeDelta = Vec2(0);
  image(canvas, "Knob", "knob")->fillAmount = 0.5f;
  // The catalogue here has no look called "plain", so this image has no mask to draw with.
  image(canvas, "Plain", "plain");
  run();

  FontAtlas font;
  ASSERT_TRUE(font.load(FontAtlas::kDefaultFont, error)) << error;
  UiPainter painter;
  // The painter is given a pointer, so `pictures` is declared before it and outlives it.
  painter.usePictures(&pictures);
  UiBatch batch;
  painter.paint(*engine, 1280, 720, font, batch);
  ASSERT_EQ(batch.quadCount(), 2u);
  // The two quads use different textures, so they can't share a draw command. They come in the
  // order the images were added.
  ASSERT_EQ(batch.commands().size(), 2u);
  EXPECT_EQ(batch.commands()[0].texture, UiTexture::Sprites);
  EXPECT_EQ(batch.commands()[1].texture, UiTexture::FontAtlas);
  const Vec4 uv = *pictures.uv("knob");
  const auto v = batch.vertices();
  // Each quad has four vertices: `v[0]` is the knob's top left corner, `v[2]` the opposite one,
  // and `v[4]` starts the plain image. The fill cuts picture and rectangle alike: 16 of the mask's
  // 32 columns across 50 of the 100 pixels, at full height.
  EXPECT_FLOAT_EQ(v[0].u, uv.x);
  EXPECT_FLOAT_EQ(v[2].u, uv.x + (uv.z - uv.x) / 2) << "half filled: the left half of the picture";
  EXPECT_FLOAT_EQ(v[2].v, uv.w);
  EXPECT_FLOAT_EQ(v[2].x - v[0].x, 50);
  EXPECT_FLOAT_EQ(v[4].u, FontAtlas::whiteUv().x) << "no picture: the plain block";
}

}  // namespace
}  // namespace dc
