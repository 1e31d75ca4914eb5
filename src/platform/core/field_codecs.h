#pragma once
// Field codecs: how values of each field type are read from scene files,
// `--set` and timelines, and written to state dumps. A codec is
//
//   template <> struct Codec<T> {
//     static void read(T& out, const Json& j, FieldContext& ctx);  // throws FieldError
//     static void write(const T& v, Json& out);
//   };
//
// The generic codecs below reach JSON values only through json_access.h, so
// a .cpp that registers classes compiles without the JSON library.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_limits.h"
#include "platform/core/json_access.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace dc {

// ---- field codecs ------------------------------------------------------------

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::values;
};

struct FieldVisitorTag {};
template <class T>
concept Record = requires(T& t, FieldVisitorTag& v) {
  t.visitFields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

namespace detail {
[[noreturn]] void fieldTypeError(const Json& j, const char* expected);
Component* firstComponentOf(GameObject* go, bool (*matches)(Component*));
// "[i]: " or "name: " in front of an element's error.
[[noreturn]] void rethrowInside(const FieldError& e, const std::string& where);
}  // namespace detail

template <class T>
void readValue(T& out, const Json& j, FieldContext& ctx) {
  Codec<T>::read(out, j, ctx);
}
template <class T>
void writeValue(const T& v, Json& out) {
  Codec<T>::write(v, out);
}

// ---- limits ------------------------------------------------------------------
// The values limits apply to: numbers, vectors of numbers, and lists of these.
template <class T>
inline constexpr bool kIsVecType = std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>;
template <class T>
struct Limitable : std::bool_constant<std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
                                      kIsVecType<T>> {};
template <class T>
struct Limitable<std::vector<T>> : Limitable<T> {};
template <class T, std::size_t N>
struct Limitable<std::array<T, N>> : Limitable<T> {};

// Throws FieldError for the first number of `v` outside `l` ("[1]: expected
// a number from 0 to 10000, got 1e+30" for a vector's second component).
template <class T>
void checkLimits(const T& v, const Limits& l);

namespace detail {
[[noreturn]] void outOfLimits(const Limits& l, float v);
[[noreturn]] void outOfLimits(const Limits& l, double v);
[[noreturn]] void outOfLimits(const Limits& l, int v);
template <class T, class I>
void checkElement(const T& e, I i, const Limits& l) {
  try {
    checkLimits(e, l);
  } catch (const FieldError& err) {
    rethrowInside(err, "[" + std::to_string(i) + "]");
  }
}
}  // namespace detail

template <class T>
void checkLimits(const T& v, const Limits& l) {
  static_assert(Limitable<T>::value, "limits apply to numbers, vectors of numbers and lists of these");
  if constexpr (std::is_arithmetic_v<T>) {
    if (!l.admits(static_cast<double>(v))) detail::outOfLimits(l, v);
  } else if constexpr (kIsVecType<T>) {
    for (typename T::length_type i = 0; i < T::length(); ++i) detail::checkElement(v[i], i, l);
  } else {
    for (std::size_t i = 0; i < v.size(); ++i) detail::checkElement(v[i], i, l);
  }
}

// Reads `j` into `out` only when every number of it is within `l`.
template <class T>
void readWithin(T& out, const Json& j, FieldContext& ctx, const Limits& l) {
  T v = out;  // codecs of arrays keep the elements a shorter value does not give
  readValue(v, j, ctx);
  checkLimits(v, l);
  out = std::move(v);
}

// Scalars, checked for range: a number that does not fit the field is a
// FieldError, never a silent wrap or an undefined conversion.
template <>
struct Codec<bool> {
  static void read(bool& o, const Json& j, FieldContext&);
  static void write(bool v, Json& out);
};
template <>
struct Codec<int> {
  static void read(int& o, const Json& j, FieldContext&);
  static void write(int v, Json& out);
};
template <>
struct Codec<float> {
  static void read(float& o, const Json& j, FieldContext&);
  static void write(float v, Json& out);
};
template <>
struct Codec<double> {
  static void read(double& o, const Json& j, FieldContext&);
  static void write(double v, Json& out);
};
template <>
struct Codec<std::string> {
  static void read(std::string& o, const Json& j, FieldContext&);
  static void write(const std::string& v, Json& out);
};
template <>
struct Codec<Vec2> {
  static void read(Vec2& o, const Json& j, FieldContext&);
  static void write(const Vec2& v, Json& out);
};
template <>
struct Codec<Vec3> {
  static void read(Vec3& o, const Json& j, FieldContext&);
  static void write(const Vec3& v, Json& out);
};
template <>
struct Codec<Vec4> {
  static void read(Vec4& o, const Json& j, FieldContext&);
  static void write(const Vec4& v, Json& out);
};

namespace detail {
// Enums by name (or by value): `names` and `values` list the enumerators.
int readEnum(const Json& j, const char* const* names, const int* values, std::size_t n);
void writeEnum(int v, const char* const* names, const int* values, std::size_t n, Json& out);
}  // namespace detail

template <class E>
struct Codec<E, std::enable_if_t<NamedEnum<E>>> {
  static constexpr std::size_t kCount = std::size(EnumNames<E>::values);
  struct Table {
    const char* names[kCount];
    int values[kCount];
  };
  static Table table() {
    Table t{};
    for (std::size_t i = 0; i < kCount; ++i) {
      t.names[i] = EnumNames<E>::values[i].second;
      t.values[i] = static_cast<int>(EnumNames<E>::values[i].first);
    }
    return t;
  }
  static void read(E& o, const Json& j, FieldContext&) {
    static const Table t = table();
    o = static_cast<E>(detail::readEnum(j, t.names, t.values, kCount));
  }
  static void write(E v, Json& out) {
    static const Table t = table();
    detail::writeEnum(static_cast<int>(v), t.names, t.values, kCount, out);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(std::vector<T>& o, const Json& j, FieldContext& ctx) {
    if (!json::isArray(j)) detail::fieldTypeError(j, "an array");
    const std::size_t n = json::size(j);
    o.clear();
    o.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      try {
        readValue(o[i], json::at(j, i), ctx);
      } catch (const FieldError& e) {
        detail::rethrowInside(e, "[" + std::to_string(i) + "]");
      }
    }
  }
  static void write(const std::vector<T>& v, Json& out) {
    json::setArray(out);
    for (const auto& x : v) writeValue(x, json::push(out));
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static void read(std::array<T, N>& o, const Json& j, FieldContext& ctx) {
    if (!json::isArray(j) || json::size(j) > N)
      throw FieldError("expected an array of at most " + std::to_string(N) + " elements, got " + json::excerpt(j));
    for (std::size_t i = 0; i < json::size(j); ++i) {
      try {
        readValue(o[i], json::at(j, i), ctx);
      } catch (const FieldError& e) {
        detail::rethrowInside(e, "[" + std::to_string(i) + "]");
      }
    }
  }
  static void write(const std::array<T, N>& v, Json& out) {
    json::setArray(out);
    for (const auto& x : v) writeValue(x, json::push(out));
  }
};

// References to scene objects and components are object paths.
std::string objectPath(const GameObject* go);

template <>
struct Codec<Ref<GameObject>> {
  static void read(Ref<GameObject>& o, const Json& j, FieldContext& ctx);
  static void write(const Ref<GameObject>& v, Json& out);
};

namespace detail {
// The path of a reference field, or nothing for null; throws FieldError otherwise.
bool readObjectPath(const Json& j, std::string& path);
}  // namespace detail

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void read(Ref<C>& o, const Json& j, FieldContext& ctx) {
    std::string path;
    if (!detail::readObjectPath(j, path)) {
      o.reset();
      return;
    }
    Ref<C>* target = &o;
    ctx.deferObject(path, [target](GameObject* go) {
      *target =
          static_cast<C*>(detail::firstComponentOf(go, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    });
  }
  static void write(const Ref<C>& v, Json& out) {
    C* c = v.get();
    if (!c)
      json::setNull(out);
    else
      json::setString(out, objectPath(&static_cast<Component*>(c)->gameObject()));
  }
};

// Records: plain structs with a visitFields(v) member listing their fields,
// each as v("name", member) or, for numbers, v("name", member, limits).
// Reading refuses keys the record does not list and numbers outside a
// member's limits.
namespace detail {
struct RecordReader : FieldVisitorTag {
  const Json& j;
  FieldContext& ctx;
  std::vector<std::string> seen;
  RecordReader(const Json& json, FieldContext& c) : j(json), ctx(c) {}
  template <class T>
  void operator()(const char* name, T& member) {
    readMember(name, [&](const Json& v) { readValue(member, v, ctx); });
  }
  template <class T>
  void operator()(const char* name, T& member, const Limits& limits) {
    readMember(name, [&](const Json& v) { readWithin(member, v, ctx, limits); });
  }
  template <class Read>
  void readMember(const char* name, Read read) {
    const Json* v = json::find(j, name);
    if (!v) return;
    seen.emplace_back(name);
    try {
      read(*v);
    } catch (const FieldError& e) {
      rethrowInside(e, name);
    }
  }
};
struct RecordWriter : FieldVisitorTag {
  Json& out;
  explicit RecordWriter(Json& o) : out(o) {}
  template <class T>
  void operator()(const char* name, const T& member) {
    writeValue(member, json::member(out, name));
  }
  template <class T>
  void operator()(const char* name, const T& member, const Limits&) {
    writeValue(member, json::member(out, name));
  }
};
// Throws FieldError for the first key of `j` not in `seen`.
void refuseUnknownKeys(const Json& j, const std::vector<std::string>& seen);
}  // namespace detail

template <class R>
struct Codec<R, std::enable_if_t<Record<R>>> {
  static void read(R& o, const Json& j, FieldContext& ctx) {
    if (!json::isObject(j)) detail::fieldTypeError(j, "an object");
    detail::RecordReader r(j, ctx);
    o.visitFields(r);
    detail::refuseUnknownKeys(j, r.seen);
  }
  static void write(const R& v, Json& out) {
    json::setObject(out);
    detail::RecordWriter w(out);
    const_cast<R&>(v).visitFields(w);
  }
};

}  // namespace dc
