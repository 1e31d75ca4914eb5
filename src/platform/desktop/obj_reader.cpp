/*
 * Turns .obj text into a triangle list. One pass over the lines collects positions, texture
 * coordinates, normals and face corners, resolving negative indices as it goes. checkIndices then
 * tests the corners against the final counts, since a face may refer to elements written after it,
 * and triangulate splits the faces and writes the vertices. That order matters, because
 * triangulate uses the indices without testing them. The first fault ends the read with its line
 * and reason, and readObj hands back an empty mesh.
 */
#include "platform/desktop/obj_reader.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/json_document.h"
#include "platform/core/math.h"

namespace dc {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// One corner of a face: zero-based indices, kNone for no texture coordinate
// or normal.
struct Corner {
  std::size_t v = kNone, t = kNone, n = kNone;
};

// A run of count corners in the reader's shared corner list; the line is kept for faults found
// only after the whole text is read.
struct Face {
  std::size_t first, count, line;
};

// What a corner's index refers to, for messages.
struct Kind {
  const char* one;
  const char* many;
};
constexpr Kind kVertex{"vertex", "vertices"}, kTexcoord{"texture coordinate", "texture coordinates"},
    kNormal{"normal", "normals"};

// The carriage return is included so that lines ending in CR LF read the same; the line feed is
// not, as read has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The next token of `rest`, taken off it; empty at the end of the line.
std::string_view nextToken(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size() && isSpace(rest[i])) ++i;
  std::size_t j = i;
  while (j < rest.size() && !isSpace(rest[j])) ++j;
  const std::string_view token = rest.substr(i, j - i);
  rest.remove_prefix(j);
  return token;
}

// std::from_chars takes no leading plus, so one is dropped. In "+-1" it stays, which makes the
// parse fail instead of reading -1.
std::string_view withoutPlus(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

// A whole token as a finite float.
bool parseFloat(std::string_view s, float& out) {
  s = withoutPlus(s);
  // Read in double, where 1e-50 is in range; the cast then makes it 0 rather than an error.
  double d = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The negated comparison also refuses NaN, which compares false with everything; 1e39 fits a
  // double but not a float and is refused here.
  if (ec != std::errc() || end != s.data() + s.size() || !(std::abs(d) <= std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

class Reader {
 public:
  explicit Reader(ObjError& error) : error_(error) {}

  bool read(std::string_view text, MeshData& out) {
    std::size_t line = 1;
    for (std::size_t start = 0; start <= text.size(); ++line) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view rest = text.substr(start, end - start);
      start = end + 1;
      if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
      if (!statement(line, rest)) return false;
    }
    if (faces_.empty()) return fail(0, "no faces, so no triangles");
    return checkIndices() && triangulate(out);
  }

 private:
  bool fail(std::size_t line, std::string why) {
    error_ = {line, std::move(why)};
    return false;
  }

  bool statement(std::size_t line, std::string_view rest) {
    const std::string_view key = nextToken(rest);
    float x[3] = {0, 0, 0};
    if (key == "v") {
      if (!numbers(line, rest, x, 3, 3, "\"v\" needs x, y and z")) return false;
      positions_.emplace_back(x[0], x[1], x[2]);
    } else if (key == "vt") {
      if (!numbers(line, rest, x, 1, 2, "\"vt\" needs u (and v)")) return false;
      texcoords_.emplace_back(x[0], x[1]);
    } else if (key == "vn") {
      if (!numbers(line, rest, x, 3, 3, "\"vn\" needs x, y and z")) return false;
      normals_.emplace_back(x[0], x[1], x[2]);
    } else if (key == "f") {
      return face(line, rest);
    }
    // Anything else (objects, groups, smoothing, materials, lines, points)
    // does not change the triangles.
    return true;
  }

  // `least` to `most` numbers into `out`; anything after them is ignored
  // (a position's w, a vertex colour).
  bool numbers(std::size_t line, std::string_view& rest, float* out, int least, int most, const char* needs) {
    for (int i = 0; i < most; ++i) {
      const std::string_view token = nextToken(rest);
      if (token.empty()) {
        // A missing optional number keeps the caller's 0: "vt 0.5" gives (0.5, 0).
        if (i < least) return fail(line, needs);
        break;
      }
      if (!parseFloat(token, out[i])) return fail(line, "expected a finite number, got " + quotedExcerpt(token));
    }
    return true;
  }

  bool face(std::size_t line, std::string_view rest) {
    const std::size_t first = corners_.size();
    for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest)) {
      Corner c;
      if (!corner(line, token, c)) return false;
      corners_.push_back(c);
    }
    const std::size_t count = corners_.size() - first;
    if (count < 3) return fail(line, fmt::format("a face needs three corners or more, got {}", count));
    // A face of n corners splits into n - 2 triangles, a quad into 2. The total is tested while
    // reading, before triangulate reserves room for it.
    triangles_ += count - 2;
    if (triangles_ > kMaxObjTriangles) return fail(line, fmt::format("more than {} triangles", kMaxObjTriangles));
    faces_.push_back({first, count, line});
    return true;
  }

  // v, v/vt, v//vn or v/vt/vn.
  bool corner(std::size_t line, std::string_view token, Corner& c) {
    std::string_view parts[3];
    std::size_t n = 0;
    // "7//3" splits into "7", an empty part and "3" with n at 3; a third slash comes back here
    // with n at 3 and fails.
    for (std::string_view rest = token;; ++n) {
      const auto slash = rest.find('/');
      if (n == 3) return fail(line, "corner " + quotedExcerpt(token) + " is not v, v/vt, v//vn or v/vt/vn");
      parts[n] = rest.substr(0, slash);
      if (slash == std::string_view::npos) {
        ++n;
        break;
      }
      rest.remove_prefix(slash + 1);
    }
    // Only the middle of three parts may be empty, so "7/" and "7//" are refused.
    if (parts[0].empty() || (n == 2 && parts[1].empty()) || (n == 3 && parts[2].empty()))
      return fail(line, "corner " + quotedExcerpt(token) + " is not v, v/vt, v//vn or v/vt/vn");
    if (!index(line, parts[0], positions_.size(), kVertex, c.v)) return false;
    if (n > 1 && !parts[1].empty() && !index(line, parts[1], texcoords_.size(), kTexcoord, c.t)) return false;
    if (n > 2 && !index(line, parts[2], normals_.size(), kNormal, c.n)) return false;
    return true;
  }

  // An index as the text wrote it, made zero-based: a negative one counts
  // back from the last of the `before` elements read so far; a positive one
  // is checked against the whole text's once it is read.
  bool index(std::size_t line, std::string_view s, std::size_t before, const Kind& kind, std::size_t& out) {
    s = withoutPlus(s);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An overflowing number still has end after its last digit, so it falls through to the range
    // message below, while "12x" stops early and fails here.
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range) || s.empty())
      return fail(line, fmt::format("expected a {} index, got {}", kind.one, quotedExcerpt(s)));
    if (ec == std::errc::result_out_of_range)
      return fail(line, fmt::format("{} index {} is out of range", kind.one, quotedExcerpt(s)));
    if (value == 0) return fail(line, fmt::format("{} index 0: indices count from 1, or back from -1", kind.one));
    if (value > 0) {
      out = static_cast<std::size_t>(value - 1);
      return true;
    }
    // Adding 1 before negating keeps the smallest long long from overflowing. With 5 elements so
    // far, -1 gives back = 1 and index 4, and -5 gives back = 5 and index 0.
    const auto back = static_cast<unsigned long long>(-(value + 1)) + 1;
    if (back > before)
      return fail(line, fmt::format("{} index {} reaches before the first of the {} {} so far", kind.one, value, before,
                                    kind.many));
    out = before - static_cast<std::size_t>(back);
    return true;
  }

  bool checkIndices() {
    const auto check = [&](const Face& f, std::size_t i, std::size_t count, const Kind& kind) {
      // kNone would fail the count test, so it is let through first. Indices from negative numbers
      // were settled on reading, and the lists only grow.
      if (i == kNone || i < count) return true;
      return fail(f.line, fmt::format("{} index {}, but there are {} {}", kind.one, i + 1, count, kind.many));
    };
    for (const Face& f : faces_)
      for (std::size_t k = f.first; k < f.first + f.count; ++k) {
        const Corner& c = corners_[k];
        if (!check(f, c.v, positions_.size(), kVertex) || !check(f, c.t, texcoords_.size(), kTexcoord) ||
            !check(f, c.n, normals_.size(), kNormal))
          return false;
      }
    return true;
  }

  bool triangulate(MeshData& out) {
    out.vertices.reserve(triangles_ * 3);
    out.indices.reserve(triangles_ * 3);
    for (const Face& f : faces_) {
      const Corner* c = &corners_[f.first];
      if (f.count == 4) {
        // Along the shorter diagonal, so a bent quad folds the short way.
        const auto squared = [&](const Corner& a, const Corner& b) {
          // In double, because squaring a float as large as 1e30 would overflow.
          const glm::dvec3 d = glm::dvec3(positions_[a.v]) - glm::dvec3(positions_[b.v]);
          return glm::dot(d, d);
        };
        // Equal diagonals, as in a square, take the second split. Both splits keep the face's
        // corner order, so the winding does not change.
        if (squared(c[0], c[2]) < squared(c[1], c[3])) {
          triangle(out, c[0], c[1], c[2]);
          triangle(out, c[0], c[2], c[3]);
        } else {
          triangle(out, c[0], c[1], c[3]);
          triangle(out, c[1], c[2], c[3]);
        }
        continue;
      }
      // A fan round the first corner: five corners give 0 1 2, 0 2 3 and 0 3 4.
      for (std::size_t k = 1; k + 1 < f.count; ++k) triangle(out, c[0], c[k], c[k + 1]);
    }
    return true;
  }

  void triangle(MeshData& out, const Corner& a, const Corner& b, const Corner& c) {
    const Corner* k[3] = {&a, &b, &c};
    // In double: the edges of finite floats stay finite.
    const glm::dvec3 p0(positions_[a.v]);
    const glm::dvec3 cross = glm::cross(glm::dvec3(positions_[b.v]) - p0, glm::dvec3(positions_[c.v]) - p0);
    const double length = glm::length(cross);
    // A triangle without area has no direction, so it takes an upward normal instead of a division
    // by zero.
    const Vec3 flat = length > 0 && std::isfinite(length) ? Vec3(cross / length) : Vec3(0, 1, 0);
    // Nothing is shared between triangles, since corners without a normal take their own
    // triangle's.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const Corner* corner : k) {
      const Vec3 p = positions_[corner->v];
      const Vec3 n = corner->n == kNone ? flat : normals_[corner->n];
      const Vec2 uv = corner->t == kNone ? Vec2(0) : texcoords_[corner->t];
      out.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
    }
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
  }

  ObjError& error_;
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> texcoords_;
  std::vector<Corner> corners_;
  std::vector<Face> faces_;
  std::size_t triangles_ = 0;
};

}  // namespace

// Both results are reset first, so nothing from an earlier call remains; each text gets a new
// Reader with empty lists.
bool readObj(std::string_view text, MeshData& out, ObjError& error) {
  out = {};
  error = {};
  if (Reader(error).read(text, out)) return true;
  out = {};
  return false;
}

}  // namespace dc
