/*
 * Draws antialiased shapes and text into an in-memory Cairo surface and encodes it as a PNG. A
 * shape is checked for finite coordinates, clipped or dropped when it is off the picture, then
 * built as a path on the one shared context and filled or stroked. That context keeps its colour,
 * line width and font size between calls, so each drawing method sets those it depends on. Cairo
 * records a failure in the context instead of throwing, which is why errors surface only when the
 * picture is encoded.
 */
#include "app/map_canvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/desktop/font_atlas.h"

namespace dc {

namespace {

constexpr double kTau = 6.283185307179586;
// Points are clipped to this far outside the picture: well inside the range
// the drawing library keeps exact, far enough that no clipped edge shows.
constexpr float kBand = 4096;

// The game's font, loaded once for the process from its file; the toy font
// of the same family when the file cannot be read.
class MapFont {
 public:
  // The face is shared by the canvases and stays owned here; a canvas's context takes its own
  // reference to it, so callers must not destroy it.
  static cairo_font_face_t* face() {
    // Kept for the life of the process: the drawing library caches faces.
    static MapFont* font = new MapFont;
    return font->face_;
  }

 private:
  MapFont() {
    FT_Face ft = nullptr;
    // Both FreeType calls return 0 on success, and the face is opened only when the library
    // started. On failure `face_` stays null and the next test picks the fallback.
    if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, FontAtlas::kDefaultFont, 0, &ft) == 0)
      face_ = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // Cairo reports a failed creation through the object's status, not a null pointer, so both
    // have to be tested.
    if (!face_ || cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS)
      face_ = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }

  FT_Library library_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
};

std::string printable(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch < 32 || ch > 126) ch = '?';
  return out;
}

double channel(std::uint8_t v) { return v / 255.0; }

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// One Sutherland-Hodgman pass: the part of `in` on the inner side of the
// line `axis` = `limit` (`upper`: values at or below it are inside).
void clipPass(const std::vector<Vec2>& in, std::vector<Vec2>& out, int axis, float limit, bool upper) {
  out.clear();
  const auto inside = [&](Vec2 p) { return upper ? p[axis] <= limit : p[axis] >= limit; };
  // Walks the edges from `a` to `b`, starting with the closing edge from the last point to the
  // first. With no points the index wraps, but the loop never runs. `in` and `out` must be
  // different vectors.
  for (std::size_t i = 0, j = in.size() - 1; i < in.size(); j = i++) {
    const Vec2 a = in[j], b = in[i];
    if (inside(a) != inside(b)) {
      // In double: differences of far-off floats overflow a float.
      const double t = (double{limit} - a[axis]) / (double{b[axis]} - a[axis]);
      // The ends lie on different sides, so the division above is never by zero. With limit 0, a
      // at -10 and b at 30, t is 10/40 = 0.25; the clipped coordinate is set to the limit exactly,
      // not computed.
      Vec2 p;
      p[axis] = limit;
      p[1 - axis] = static_cast<float>(a[1 - axis] + t * (double{b[1 - axis]} - a[1 - axis]));
      out.push_back(p);
    }
    if (inside(b)) out.push_back(b);
  }
}

// The part of segment a-b inside [lo, hi] on both axes (Liang-Barsky); false
// when none of it is. A cut end is put on the edge that cuts it, the other
// coordinate interpolated, so far-off ends lose no precision there.
bool clipSegment(Vec2& a, Vec2& b, Vec2 lo, Vec2 hi) {
  // A cut at fraction `t` of the segment; `axis` -1 means that end is not cut.
  struct Cut {
    double t;
    int axis = -1;
    float at = 0;
  } enter{0}, leave{1};
  const double d[2] = {double{b.x} - a.x, double{b.y} - a.y};
  for (int axis = 0; axis < 2; ++axis) {
    const double p = a[axis];
    for (const float limit : {lo[axis], hi[axis]}) {
      const bool upper = limit == hi[axis];
      // `q` is how far `a` lies inside this edge and `dir` how fast the segment moves outward.
      // From -5 to 15 in [0, 10]: the lower edge gives -5/-20 = 0.25, where it enters, the upper
      // 15/20 = 0.75, where it leaves.
      const double q = upper ? limit - p : p - limit, dir = upper ? d[axis] : -d[axis];
      if (dir == 0) {
        // Parallel to this edge and outside it, so no part can be inside.
        if (q < 0) return false;
        continue;
      }
      const double t = q / dir;
      if (dir < 0 && t > enter.t) enter = {t, axis, limit};
      if (dir > 0 && t < leave.t) leave = {t, axis, limit};
    }
  }
  if (enter.t > leave.t) return false;
  // Copies, because `a` is overwritten before the second end is worked out from the original
  // start.
  const Vec2 from = a, to = b;
  const auto point = [&](const Cut& c, Vec2 end) {
    if (c.axis < 0) return end;
    Vec2 p;
    p[c.axis] = c.at;
    const int other = 1 - c.axis;
    const double slope = d[other] / d[c.axis];
    p[other] = static_cast<float>(from[other] + (double{c.at} - from[c.axis]) * slope);
    // Rounding may push the interpolated coordinate just past an edge.
    return glm::clamp(p, lo, hi);
  };
  a = point(enter, from);
  b = point(leave, to);
  return true;
}

}  // namespace

// `amount` must lie in 0 to 1, as the result is narrowed to a byte unclamped. 100 at 0.55 gives
// 100 + 155 * 0.55, rounded to 185. Alpha is kept.
Rgba lighter(Rgba c, float amount) {
  const auto mix = [amount](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(v) + (255.0f - v) * amount));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

Rgba darker(Rgba c, float amount) {
  const auto mix = [amount](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * (1 - amount))); };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// The surface is created from the clamped members, so `width_` and `height_` must stay declared
// before `surface_`, and `surface_` before `cr_`.
MapCanvas::MapCanvas(int width, int height, Rgba background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
  cairo_set_font_face(cr_, MapFont::face());
  setColour(background);
  cairo_paint(cr_);
}

MapCanvas::~MapCanvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Rgba MapCanvas::at(int x, int y) const noexcept {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    return {0, 0, 0, 0};
  // Cairo may hold back drawing; flushing is required before its pixel memory is read directly.
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  // A pixel is one 32-bit word in the machine's byte order, so shifting the word finds the
  // channels on either endianness. Rows are `stride` bytes apart, which can exceed four times the
  // width.
  std::uint32_t argb = 0;
  std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  const auto a = static_cast<std::uint8_t>(argb >> 24);
  // Premultiplied in the surface; opaque pixels are the colour itself.
  const auto un = [a](std::uint32_t v) {
    // Undoes the premultiplication: a stored 64 at alpha 128 becomes 64 * 255 / 128 = 127.
    return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v & 255) * 255 / a));
  };
  return {un(argb >> 16), un(argb >> 8), un(argb), a};
}

void MapCanvas::setColour(Rgba c) {
  cairo_set_source_rgba(cr_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

void MapCanvas::fillRect(float x0, float y0, float x1, float y1, Rgba c) {
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  fillPolygon(corners, c);
}

bool MapCanvas::polygonPath(std::span<const Vec2> points, bool closed) {
  if (points.empty()) return false;
  clipped_.assign(points.begin(), points.end());
  for (const Vec2& p : clipped_)
    if (!finite(p)) return false;
  const Vec2 lo(-kBand), hi(static_cast<float>(width_) + kBand, static_cast<float>(height_) + kBand);
  // Each axis takes two passes, `clipped_` to `scratch_` and back, so the result always ends in
  // `clipped_`.
  for (int axis = 0; axis < 2 && !clipped_.empty(); ++axis) {
    clipPass(clipped_, scratch_, axis, lo[axis], false);
    clipPass(scratch_, clipped_, axis, hi[axis], true);
  }
  if (clipped_.empty()) return false;
  cairo_new_path(cr_);
  // With no current point, the first `cairo_line_to` acts as a move.
  for (const Vec2& p : clipped_) cairo_line_to(cr_, p.x, p.y);
  if (closed) cairo_close_path(cr_);
  return true;
}

void MapCanvas::fillPolygon(std::span<const Vec2> points, Rgba c) {
  if (!polygonPath(points, true)) return;
  setColour(c);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
  // Only shapes under a pixel both ways are replaced; a long thin sliver is drawn as it is. An
  // extent of 10.2 to 10.6 has its middle at 10.4 and fills pixel 10.
  if (x1 - x0 < 1 && y1 - y0 < 1) {
    // Too small to be seen as drawn: one whole pixel where it is.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, std::floor((x0 + x1) / 2), std::floor((y0 + y1) / 2), 1, 1);
  }
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr_);
}

void MapCanvas::strokePolygon(std::span<const Vec2> points, float width, Rgba c) {
  // Written as `!(width > 0)` so that NaN is refused as well.
  if (!(width > 0) || !polygonPath(points, true)) return;
  setColour(c);
  cairo_set_line_width(cr_, width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr_);
}

void MapCanvas::polyline(std::span<const Vec2> points, float width, Rgba c) {
  if (!(width > 0) || !std::isfinite(width)) return;
  const Vec2 lo(-kBand), hi(static_cast<float>(width_) + kBand, static_cast<float>(height_) + kBand);
  setColour(c);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr_);
  // Segment by segment, each clipped on its own; the round ends join them.
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The first round pairs the first point with itself: a zero-length segment whose round caps
    // make a dot, so a single point still shows.
    Vec2 a = points[i > 0 ? i - 1 : 0], b = points[i];
    if (!finite(a) || !finite(b) || !clipSegment(a, b, lo, hi)) continue;
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
  }
  // One stroke for all the segments, so a translucent colour is not doubled where they meet.
  cairo_stroke(cr_);
}

void MapCanvas::line(Vec2 a, Vec2 b, float width, Rgba c) {
  const Vec2 points[2] = {a, b};
  polyline(points, width, c);
}

void MapCanvas::fillCircle(Vec2 centre, float radius, Rgba c) {
  if (!finite(centre) || !(radius > 0) || !std::isfinite(radius)) return;
  // Circles are not clipped, only skipped when their bounding square misses the picture.
  if (centre.x + radius < 0 || centre.y + radius < 0 || centre.x - radius > static_cast<float>(width_) ||
      centre.y - radius > static_cast<float>(height_))
    return;
  setColour(c);
  cairo_new_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, std::max(radius, 0.5f), 0, kTau);
  cairo_fill(cr_);
}

void MapCanvas::ring(Vec2 centre, float radius, float width, Rgba c) {
  if (!finite(centre) || !(radius > 0) || !(width > 0) || !std::isfinite(radius + width)) return;
  // The stroke straddles `radius`: radius 10 and width 4 cover 8 to 12, hence half the width in
  // the test.
  const float outer = radius + width / 2;
  if (centre.x + outer < 0 || centre.y + outer < 0 || centre.x - outer > static_cast<float>(width_) ||
      centre.y - outer > static_cast<float>(height_))
    return;
  setColour(c);
  cairo_new_path(cr_);
  cairo_arc(cr_, centre.x, centre.y, radius, 0, kTau);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void MapCanvas::setFont(float px) const { cairo_set_font_size(cr_, std::max(px, 1.0f)); }

float MapCanvas::textWidth(std::string_view s, float px) const {
  setFont(px);
  const std::string chars = printable(s);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, chars.c_str(), &e);
  return static_cast<float>(e.x_advance);
}

// The bearing is negative above the baseline, as y runs down.
float MapCanvas::capHeight(float px) const {
  setFont(px);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, "H", &e);
  return static_cast<float>(-e.y_bearing);
}

void MapCanvas::text(Vec2 at, std::string_view s, float px, Rgba c, Align align) {
  if (!finite(at) || !(px > 0) || !std::isfinite(px)) return;
  const std::string chars = printable(s);
  // Also sets the font size that `cairo_show_text` uses below, so this call is needed even for
  // left-aligned text.
  const float width = textWidth(chars, px);
  const float x = align == Align::Left ? at.x : align == Align::Centre ? at.x - width / 2 : at.x - width;
  setColour(c);
  cairo_move_to(cr_, x, at.y);
  cairo_show_text(cr_, chars.c_str());
}

void MapCanvas::centredText(Vec2 centre, std::string_view s, float px, Rgba c) {
  // Capitals 10 pixels high get their baseline 5 below `centre` and so reach 5 above it.
  text(centre + Vec2(0, capHeight(px) / 2), s, px, c, Align::Centre);
}

std::vector<unsigned char> MapCanvas::encodePng() const {
  std::vector<unsigned char> out;
  // The context's error status is sticky, so one test here covers the drawing calls made before
  // it.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return out;
  const auto append = [](void* context, const unsigned char* data, unsigned int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    bytes->insert(bytes->end(), data, data + size);
    return CAIRO_STATUS_SUCCESS;
  };
  // A failure part way leaves some bytes in `out`; they are dropped so that no caller sees a
  // truncated PNG.
  if (cairo_surface_write_to_png_stream(surface_, append, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

}  // namespace dc
