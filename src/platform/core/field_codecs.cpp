/*
 * Converts JSON values to typed fields and back, reporting a value of the wrong kind or size as a
 * FieldError. A scalar read checks the JSON kind, then the range where a number could fail to fit,
 * and only then assigns, so a refused scalar leaves its field unchanged. Vectors go component by
 * component through the float codec, while object references are handed to the context with a
 * callback that fills them in. The detail functions do the type-independent work for the header's
 * templates.
 */
#include "platform/core/field_codecs.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/json_document.h"

namespace dc {

namespace detail {

void fieldTypeError(const Json& j, const char* expected) {
  throw FieldError(std::string("expected ") + expected + ", got " + jsonExcerpt(j));
}

// Each enclosing level puts its own prefix in front, so a bad third element of a list field
// "wheels" reads "wheels: [2]: expected a number, got ...".
void rethrowInside(const FieldError& e, const std::string& where) { throw FieldError(where + ": " + e.what()); }

// Separate overloads keep the value's own type for formatting: a float 0.1 prints as 0.1, not with
// the extra digits it gains as a double.
void outOfLimits(const Limits& l, float v) { throw FieldError(fmt::format("expected {}, got {}", l.describe(), v)); }
void outOfLimits(const Limits& l, double v) { throw FieldError(fmt::format("expected {}, got {}", l.describe(), v)); }
void outOfLimits(const Limits& l, int v) {
  throw FieldError(fmt::format("expected {}, got {}", l.describe("an integer"), v));
}

// The caller's `matches` does the cast to the wanted type; the first match in component order
// wins, and a null object or no match gives null.
Component* firstComponentOf(GameObject* go, bool (*matches)(Component*)) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

// `names` and `values` run in parallel, so index i must mean the same enumerator in both. Names
// match exactly, case included, and an integer must equal a listed value; 1.0 is not an integer
// here and is refused.
int readEnum(const Json& j, const char* const* names, const int* values, std::size_t n) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (std::size_t i = 0; i < n; ++i)
      if (s == names[i]) return values[i];
  } else if (j.is_number_integer()) {
    for (std::size_t i = 0; i < n; ++i)
      if (j == values[i]) return values[i];
  }
  std::string list;
  for (std::size_t i = 0; i < n; ++i) list += (i ? ", " : "") + std::string(names[i]);
  throw FieldError("expected one of " + list + ", got " + jsonExcerpt(j));
}

void writeEnum(int v, const char* const* names, const int* values, std::size_t n, Json& out) {
  for (std::size_t i = 0; i < n; ++i)
    if (values[i] == v) {
      out = names[i];
      return;
    }
  // A value without a name is written as its number, which readEnum would refuse when read back.
  out = v;
}

// False means null, which callers turn into a cleared reference; an empty string still counts as a
// path.
bool readObjectPath(const Json& j, std::string& path) {
  if (j.is_null()) return false;
  if (!j.is_string()) fieldTypeError(j, "an object path");
  path = j.get<std::string>();
  return true;
}

void refuseUnknownKeys(const Json& j, const std::vector<std::string>& seen) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(seen.begin(), seen.end(), it.key()) == seen.end())
      throw FieldError("unknown field " + quotedExcerpt(it.key()));
}

}  // namespace detail

// ---- scalars -----------------------------------------------------------------------

void Codec<bool>::read(bool& o, const Json& j, FieldContext&) {
  if (!j.is_boolean()) detail::fieldTypeError(j, "a boolean");
  o = j.get<bool>();
}
void Codec<bool>::write(bool v, Json& out) { out = v; }

void Codec<int>::read(int& o, const Json& j, FieldContext&) {
  if (!j.is_number_integer()) detail::fieldTypeError(j, "an integer");
  // Unsigned values are compared as unsigned, since 18446744073709551615 fetched as int64_t would
  // become -1 and pass the range test.
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw FieldError("integer out of range: " + jsonExcerpt(j));
  o = static_cast<int>(j.get<std::int64_t>());
}
void Codec<int>::write(int v, Json& out) { out = v; }

void Codec<float>::read(float& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  const double d = j.get<double>();
  // Checked before the cast, because converting a double beyond float's range is undefined: 1e39
  // is a finite double but exceeds float's maximum of about 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError("number out of range: " + jsonExcerpt(j));
  o = static_cast<float>(d);
}
void Codec<float>::write(float v, Json& out) { out = v; }

void Codec<double>::read(double& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  const double d = j.get<double>();
  if (!std::isfinite(d)) throw FieldError("number out of range: " + jsonExcerpt(j));
  o = d;
}
void Codec<double>::write(double v, Json& out) { out = v; }

void Codec<std::string>::read(std::string& o, const Json& j, FieldContext&) {
  if (!j.is_string()) detail::fieldTypeError(j, "a string");
  o = j.get<std::string>();
}
void Codec<std::string>::write(const std::string& v, Json& out) { out = v; }

namespace {
template <int N, class V>
void readVec(V& o, const Json& j, FieldContext& ctx) {
  // The length must be exact, unlike the std::array codec, which accepts fewer elements.
  if (!j.is_array() || j.size() != N)
    detail::fieldTypeError(j, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[r, g, b, a]");
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) detail::fieldTypeError(j, "an array of numbers");
    // Components are stored as they are read, so a failure at the third leaves the first two
    // already changed.
    Codec<float>::read(o[i], j[i], ctx);
  }
}
template <int N, class V>
void writeVec(const V& v, Json& out) {
  out = Json::array();
  for (int i = 0; i < N; ++i) out.push_back(v[i]);
}
}  // namespace

void Codec<Vec2>::read(Vec2& o, const Json& j, FieldContext& ctx) { readVec<2>(o, j, ctx); }
void Codec<Vec2>::write(const Vec2& v, Json& out) { writeVec<2>(v, out); }
void Codec<Vec3>::read(Vec3& o, const Json& j, FieldContext& ctx) { readVec<3>(o, j, ctx); }
void Codec<Vec3>::write(const Vec3& v, Json& out) { writeVec<3>(v, out); }
void Codec<Vec4>::read(Vec4& o, const Json& j, FieldContext& ctx) { readVec<4>(o, j, ctx); }
void Codec<Vec4>::write(const Vec4& v, Json& out) { writeVec<4>(v, out); }

// ---- references ----------------------------------------------------------------------

std::string objectPath(const GameObject* go) { return go ? go->path() : std::string(); }

void Codec<Ref<GameObject>>::read(Ref<GameObject>& o, const Json& j, FieldContext& ctx) {
  std::string path;
  if (!detail::readObjectPath(j, path)) {
    o.reset();
    return;
  }
  // The callback keeps the field's address, so the field must not move or be destroyed before the
  // context has run it; until then the old reference stays.
  Ref<GameObject>* target = &o;
  ctx.deferObject(path, [target](GameObject* go) { *target = go; });
}

void Codec<Ref<GameObject>>::write(const Ref<GameObject>& v, Json& out) {
  // Null rather than objectPath's empty string, which would be read back as a path to look up.
  if (!v)
    out = nullptr;
  else
    out = v->path();
}

}  // namespace dc
