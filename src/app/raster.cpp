/*
 * Draws shapes and text into an array of RGBA pixels, overwriting without blending, and encodes
 * the array as PNG. Lines become four-point polygons, polygons become horizontal spans, and both
 * these spans and the font's quads end in fillRect, which clips them. Discs are rings without a
 * hole and test pixel centres themselves. Float coordinates turn into pixel indexes through
 * pixelFloor and pixelCeil, which bound them first. Polygon fills share the scratch vector
 * crossings_, so two threads must not draw into one Raster.
 */
#include "app/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace dc {

namespace {

// The font's glyphs for printable ASCII; anything else is shown as '?'.
std::string printable(std::string_view s) {
  std::string out(s);
  // Works byte by byte: a newline becomes '?' too, so text is one line, and a multibyte character
  // gives one '?' per byte. Where char is signed, bytes above 127 are negative and fail the first
  // test.
  for (char& ch : out)
    if (ch < 32 || ch > 126) ch = '?';
  return out;
}

// The ceiling by way of the floor: 2.3 gives -floor(-2.3) = 3. NaN lands at the far positive end
// here, at the far negative end in pixelFloor.
int pixelCeil(float v) noexcept { return -pixelFloor(-v); }

}  // namespace

Rgba lighter(Rgba c, float amount) {
  const auto mix = [amount](std::uint8_t v) {
    // With amount 0.5, 100 becomes 100 + 77.5 = 177.5, rounded to 178. The amount must lie in 0 to
    // 1, since nothing clamps the result to a byte.
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) + (255.0f - v) * amount));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

int pixelFloor(float v) noexcept {
  constexpr float kFar = 1 << 24;
  // Written as a negation so that NaN, which fails every ordering test, leaves here too; casting
  // it to int would be undefined.
  if (!(v > -kFar)) return -static_cast<int>(kFar);
  return static_cast<int>(std::floor(std::min(v, kFar)));
}

Raster::Raster(int width, int height, Rgba background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

Rgba Raster::at(int x, int y) const noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Raster::set(int x, int y, Rgba c) noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Raster::fillRect(int x0, int y0, int x1, int y1, Rgba c) {
  // Clamping both ends empties a rectangle that lies outside: in a picture 10 wide, 12 to 20
  // becomes 10 to 10. Reversed ends draw nothing either.
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  for (int y = y0; y < y1; ++y) std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, x1 - x0, c);
}

void Raster::fillPolygon(std::span<const Vec2> points, Rgba c) {
  if (points.empty()) return;
  float minY = points[0].y, maxY = points[0].y;
  Vec2 sum{0};
  for (const Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    sum += p;
  }
  // Rows whose centres lie in [minY, maxY), clipped to the picture.
  const int row0 = std::max(0, pixelCeil(minY - 0.5f));
  // For minY 1.2 and maxY 3.6 the rows are 1 to 3, with centres 1.5, 2.5 and 3.5.
  const int row1 = std::min(height_, pixelCeil(maxY - 0.5f));
  bool covered = false;
  for (int y = row0; y < row1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    crossings_.clear();
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 a = points[j], b = points[i];
      // A corner exactly on the row's centre line counts as above it for both its edges, so the
      // number of crossings stays even. Level edges are skipped as well, which keeps the division
      // below from dividing by zero.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      // In double: differences of far-off floats overflow a float.
      const double x = a.x + (double{yc} - a.y) / (double{b.y} - a.y) * (double{b.x} - a.x);
      crossings_.push_back(static_cast<float>(std::clamp(x, -1e9, 1e9)));
    }
    std::sort(crossings_.begin(), crossings_.end());
    for (std::size_t k = 0; k + 1 < crossings_.size(); k += 2) {
      // Pixels whose centres lie in [left, right).
      const int x0 = pixelCeil(crossings_[k] - 0.5f), x1 = pixelCeil(crossings_[k + 1] - 0.5f);
      // Noted before clipping in x, so a span beyond the left or right edge still counts as
      // coverage.
      if (x1 > x0) covered = true;
      fillRect(x0, y, x1, y + 1, c);
    }
  }
  if (!covered) {
    const Vec2 centroid = sum / static_cast<float>(points.size());
    set(pixelFloor(centroid.x), pixelFloor(centroid.y), c);
  }
}

void Raster::strokePolygon(std::span<const Vec2> points, float width, Rgba c) {
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) line(points[j], points[i], width, c);
}

void Raster::line(Vec2 a, Vec2 b, float width, Rgba c) {
  const Vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Too short to give a direction; dividing by the length would produce huge or NaN corners, so a
  // dot is drawn.
  if (length < 1e-4f) {
    fillCircle(a, width / 2, c);
    return;
  }
  // A rectangle around the segment, a little longer so that joined
  // segments meet without notches.
  const Vec2 along = d / length * (width / 2), across = Vec2(-along.y, along.x);
  // From (0,0) to (10,0) at width 4, along is (2,0) and across (0,2), so x runs from -2 to 12 and
  // y from -2 to 2.
  const Vec2 quad[4] = {a - along + across, b + along + across, b + along - across, a - along - across};
  fillPolygon(quad, c);
}

// A band of width r centred on r/2 reaches from 0 to r, which is the full disc.
void Raster::fillCircle(Vec2 centre, float radius, Rgba c) { ring(centre, radius / 2, radius, c); }

void Raster::ring(Vec2 centre, float radius, float width, Rgba c) {
  const float outer = radius + width / 2, inner = std::max(0.0f, radius - width / 2);
  if (!(outer > 0) || !std::isfinite(outer) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
  const int y0 = std::max(0, pixelFloor(centre.y - outer));
  const int y1 = std::min(height_, pixelFloor(centre.y + outer) + 2);
  const int x0 = std::max(0, pixelFloor(centre.x - outer));
  const int x1 = std::min(width_, pixelFloor(centre.x + outer) + 2);
  bool covered = false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y, d2 = dx * dx + dy * dy;
      if (d2 <= outer * outer && d2 >= inner * inner) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
        covered = true;
      }
    }
  // Only a shape without a hole marks its centre pixel; for a true ring that pixel belongs to the
  // hole.
  if (!covered && inner == 0) set(pixelFloor(centre.x), pixelFloor(centre.y), c);
}

void Raster::text(int x, int y, std::string_view s, int scale, Rgba c) {
  std::string chars = printable(s);
  // Each glyph is at most a few dozen quads of 64 bytes.
  std::vector<char> quads(chars.size() * 64 * 40 + 64);
  const int n = stb_easy_font_print(0, 0, chars.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
  for (int q = 0; q < n; ++q) {
    // Vertices 0 and 2 of a quad are its opposite corners: x, y, z floats
    // and four colour bytes each.
    float v0[2], v2[2];
    std::memcpy(v0, quads.data() + q * 64, sizeof v0);
    std::memcpy(v2, quads.data() + q * 64 + 32, sizeof v2);
    // Glyphs are laid out at the origin in font pixels, then scaled and moved: at x 10 and scale
    // 2, a quad from 1 to 4 covers pixels 12 to 17.
    fillRect(x + static_cast<int>(v0[0]) * scale, y + static_cast<int>(v0[1]) * scale,
             x + static_cast<int>(v2[0]) * scale, y + static_cast<int>(v2[1]) * scale, c);
  }
}

int Raster::textWidth(std::string_view s, int scale) {
  std::string chars = printable(s);
  return stb_easy_font_width(chars.data()) * scale;
}

int Raster::textHeight(int scale) { return 9 * scale; }

std::vector<unsigned char> Raster::encodePng() const {
  std::vector<unsigned char> out;
  if (pixels_.empty()) return out;
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  static_assert(sizeof(Rgba) == 4);
  // Rows are packed without padding, hence the stride of width_ * 4. A failed encoding may have
  // appended some bytes already, so they are dropped.
  if (!stbi_write_png_to_func(append, &out, width_, height_, 4, pixels_.data(), width_ * 4)) out.clear();
  return out;
}

}  // namespace dc
