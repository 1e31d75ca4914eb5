#pragma once
// A hidden GL surface for the render tests; the test skips, saying why, when
// no display can be had (no X server, no GL 3.3).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/gl_surface.h"

namespace dc::test {

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    SurfaceOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.title = "render test";
    surface = GlSurface::create(options, error);
    if (!surface) GTEST_SKIP() << "no GL surface for the render tests: " << error;
  }

  // The RGBA of the pixel at (x, y), y counted from the top.
  std::array<int, 4> pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const {
    const auto* p = rgba.data() + (static_cast<std::size_t>(y) * surface->width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  int width = 64, height = 48;
  std::unique_ptr<GlSurface> surface;
};

}  // namespace dc::test
