#pragma once
// A small RGBA picture to draw into: filled polygons, thick lines, discs,
// rings and text in a plain bitmap font, and PNG encoding. Coordinates are
// pixels from the top-left corner, y down; a pixel is covered when its centre
// is inside a shape. Everything is clipped to the picture.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace dc {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// `c` moved toward white by `amount` (0 keeps it, 1 is white).
Rgba lighter(Rgba c, float amount);

// The whole pixel coordinate at or below `v`, held within a range far wider
// than any picture (NaN goes far off the picture), so that any float can be
// turned into a coordinate.
int pixelFloor(float v) noexcept;

class Raster {
 public:
  Raster(int width, int height, Rgba background);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  // The pixel at (x, y); a transparent black one outside the picture.
  Rgba at(int x, int y) const noexcept;
  void set(int x, int y, Rgba c) noexcept;

  // Pixels [x0, x1) x [y0, y1).
  void fillRect(int x0, int y0, int x1, int y1, Rgba c);
  // Even-odd fill. A polygon that covers no pixel centre still marks the
  // pixel under its centroid, so small things do not vanish from a picture.
  void fillPolygon(std::span<const Vec2> points, Rgba c);
  // The closed outline of a polygon, `width` pixels wide.
  void strokePolygon(std::span<const Vec2> points, float width, Rgba c);
  void line(Vec2 a, Vec2 b, float width, Rgba c);
  void fillCircle(Vec2 centre, float radius, Rgba c);
  void ring(Vec2 centre, float radius, float width, Rgba c);

  // Text with its top-left corner at (x, y), each font pixel `scale` pixels.
  void text(int x, int y, std::string_view s, int scale, Rgba c);
  static int textWidth(std::string_view s, int scale);
  static int textHeight(int scale);

  // The picture as a PNG file's bytes (empty when encoding fails).
  std::vector<unsigned char> encodePng() const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
  std::vector<float> crossings_;  // scratch for polygon fills
};

}  // namespace dc
