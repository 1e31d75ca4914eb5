#pragma once
// A picture to draw into, antialiased (Cairo underneath): filled polygons,
// outlines, lines, discs, rings and text in the game's font, and PNG
// encoding. Coordinates are pixels from the top-left corner, y down, and may
// lie anywhere (far off, or not finite: such a shape is left out); everything
// is clipped to the picture.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace dc {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// `c` moved toward white by `amount` (0 keeps it, 1 is white).
Rgba lighter(Rgba c, float amount);
// `c` moved toward black by `amount`.
Rgba darker(Rgba c, float amount);

class MapCanvas {
 public:
  enum class Align : std::uint8_t { Left, Centre, Right };

  // A picture of `width` x `height` pixels (at least 1 x 1) filled with
  // `background`.
  MapCanvas(int width, int height, Rgba background);
  ~MapCanvas();
  MapCanvas(const MapCanvas&) = delete;
  MapCanvas& operator=(const MapCanvas&) = delete;

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  // The pixel at (x, y), opaque colours as drawn; transparent black outside
  // the picture.
  Rgba at(int x, int y) const noexcept;

  void fillRect(float x0, float y0, float x1, float y1, Rgba c);
  // Even-odd fill. A polygon smaller than a pixel still shows as one pixel,
  // so small things do not vanish from a picture.
  void fillPolygon(std::span<const Vec2> points, Rgba c);
  // The closed outline of a polygon, `width` pixels wide, with mitred corners.
  void strokePolygon(std::span<const Vec2> points, float width, Rgba c);
  // An open line through `points`, round ends and joins.
  void polyline(std::span<const Vec2> points, float width, Rgba c);
  void line(Vec2 a, Vec2 b, float width, Rgba c);
  void fillCircle(Vec2 centre, float radius, Rgba c);
  void ring(Vec2 centre, float radius, float width, Rgba c);

  // One line of text `px` pixels high (the font's em), its baseline's left
  // end, middle or right end at `at`. Bytes outside printable ASCII show as '?'.
  void text(Vec2 at, std::string_view s, float px, Rgba c, Align align = Align::Left);
  // The same, with its ink centred on `centre` both ways.
  void centredText(Vec2 centre, std::string_view s, float px, Rgba c);
  float textWidth(std::string_view s, float px) const;
  // The height of capital letters above the baseline.
  float capHeight(float px) const;

  // The picture as a PNG file's bytes (empty when drawing or encoding failed).
  std::vector<unsigned char> encodePng() const;

 private:
  void setColour(Rgba c);
  void setFont(float px) const;
  // The path of a polygon, clipped to a band round the picture so that far-off
  // points stay inside what the drawing library measures exactly; false
  // when nothing of it is left or a point is not finite.
  bool polygonPath(std::span<const Vec2> points, bool closed);

  int width_, height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<Vec2> clipped_, scratch_;  // for polygonPath
};

}  // namespace dc
