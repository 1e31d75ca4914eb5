/*
 * Draws into a hidden 64 x 48 GL surface and checks what comes back: its size, its pixels, and the
 * error text of shader programs that fail to build. The fixture makes a new surface before each
 * test and skips the test when it gets none, so the bodies can call GL straight away.
 */
#include "platform/desktop/gl_surface.h"

#include <gtest/gtest.h>

#include "desktop/gl_test_surface.h"

namespace dc {
namespace {

using SurfaceTest = test::GlTest;

TEST_F(SurfaceTest, ReadsPixelsTopRowFirstAtTheDrawableSize) {
  ASSERT_EQ(surface->width(), 64);
  ASSERT_EQ(surface->height(), 48);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The top quarter red: GL's y runs up from the bottom.
  glEnable(GL_SCISSOR_TEST);
  // GL rows 36 to 47 become rows 0 to 11 of the read-back, so the checks at rows 11 and 12 sit on
  // either side of the colour edge.
  glScissor(0, 36, 64, 12);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const auto rgba = surface->readPixels();
  ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
  EXPECT_EQ(pixel(rgba, 3, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(rgba, 60, 11), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(rgba, 3, 12), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(rgba, 63, 47), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST_F(SurfaceTest, ResizeChangesTheDrawableAndTheReadBack) {
  surface->resize(20, 10);
  EXPECT_EQ(surface->width(), 20);
  EXPECT_EQ(surface->height(), 10);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto rgba = surface->readPixels();
  ASSERT_EQ(rgba.size(), 20u * 10u * 4u);
  // The last pixel: (9 * 20 + 19) * 4 = 796, the final four of the 800 bytes.
  EXPECT_EQ(pixel(rgba, 19, 9), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(SurfaceTest, ProgramErrorsNameTheProgramAndStage) {
  const char* vertex = "#version 330 core\nlayout(location=0) in vec3 p; void main() { gl_Position = vec4(p, 1); }\n";
  const char* fragment = "#version 330 core\nout vec4 c; void main() { c = vec4(1); }\n";
  std::string error;
  GlProgram good;
  ASSERT_TRUE(good.build("flat", vertex, fragment, error)) << error;
  EXPECT_TRUE(good);

  GlProgram bad;
  EXPECT_FALSE(bad.build("broken", vertex, "#version 330 core\nvoid main() { nonsense; }\n", error));
  EXPECT_FALSE(bad);
  EXPECT_NE(error.find("'broken'"), std::string::npos) << error;
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;

  // A function declared but never defined compiles, so this failure comes only at the link step.
  EXPECT_FALSE(bad.build("unlinked", vertex, "#version 330 core\nvoid helper();\nvoid main() { helper(); }\n", error));
  EXPECT_NE(error.find("'unlinked' does not link"), std::string::npos) << error;
}

}  // namespace
}  // namespace dc
