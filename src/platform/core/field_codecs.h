#pragma once
// Field codecs: how values of each field type are read from scene files,
// `--set` and timelines, and written to state dumps. Included by .cpp files
// that register classes or read records (through core/registration.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/json_document.h"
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
}  // namespace detail

template <class T>
void readValue(T& out, const Json& j, FieldContext& ctx) {
  Codec<T>::read(out, j, ctx);
}
template <class T>
Json writeValue(const T& v) {
  return Codec<T>::write(v);
}

// Scalars, checked for range: a number that does not fit the field is a
// FieldError, never a silent wrap or an undefined conversion.
template <>
struct Codec<bool> {
  static void read(bool& o, const Json& j, FieldContext&);
  static Json write(bool v);
};
template <>
struct Codec<int> {
  static void read(int& o, const Json& j, FieldContext&);
  static Json write(int v);
};
template <>
struct Codec<float> {
  static void read(float& o, const Json& j, FieldContext&);
  static Json write(float v);
};
template <>
struct Codec<double> {
  static void read(double& o, const Json& j, FieldContext&);
  static Json write(double v);
};
template <>
struct Codec<std::string> {
  static void read(std::string& o, const Json& j, FieldContext&);
  static Json write(const std::string& v);
};
template <int N>
struct VecCodec {
  template <class V>
  static void read(V& o, const Json& j, FieldContext& ctx) {
    if (!j.is_array() || j.size() != N)
      detail::fieldTypeError(j, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[r, g, b, a]");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) detail::fieldTypeError(j, "an array of numbers");
      Codec<float>::read(o[i], j[i], ctx);
    }
  }
  template <class V>
  static Json write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct Codec<Vec2> : VecCodec<2> {};
template <>
struct Codec<Vec3> : VecCodec<3> {};
template <>
struct Codec<Vec4> : VecCodec<4> {};

template <class E>
struct Codec<E, std::enable_if_t<NamedEnum<E>>> {
  static void read(E& o, const Json& j, FieldContext&) {
    if (j.is_string()) {
      for (const auto& [v, n] : EnumNames<E>::values)
        if (j.get<std::string>() == n) {
          o = v;
          return;
        }
    } else if (j.is_number_integer()) {
      for (const auto& [v, n] : EnumNames<E>::values)
        if (j == static_cast<int>(v)) {
          o = v;
          return;
        }
    }
    std::string names;
    for (const auto& [v, n] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expected one of " + names + ", got " + jsonExcerpt(j));
  }
  static Json write(E v) {
    for (const auto& [e, n] : EnumNames<E>::values)
      if (e == v) return n;
    return static_cast<int>(v);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(std::vector<T>& o, const Json& j, FieldContext& ctx) {
    if (!j.is_array()) detail::fieldTypeError(j, "an array");
    o.clear();
    o.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        readValue(o[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(writeValue(x));
    return a;
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static void read(std::array<T, N>& o, const Json& j, FieldContext& ctx) {
    if (!j.is_array() || j.size() > N)
      throw FieldError("expected an array of at most " + std::to_string(N) + " elements, got " + jsonExcerpt(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        readValue(o[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static Json write(const std::array<T, N>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(writeValue(x));
    return a;
  }
};

// References to scene objects and components are object paths.
std::string objectPath(const GameObject* go);

template <>
struct Codec<Ref<GameObject>> {
  static void read(Ref<GameObject>& o, const Json& j, FieldContext& ctx);
  static Json write(const Ref<GameObject>& v);
};

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void read(Ref<C>& o, const Json& j, FieldContext& ctx) {
    if (j.is_null()) {
      o.reset();
      return;
    }
    if (!j.is_string()) detail::fieldTypeError(j, "an object path");
    Ref<C>* target = &o;
    ctx.deferObject(j.get<std::string>(), [target](GameObject* go) {
      *target =
          static_cast<C*>(detail::firstComponentOf(go, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    });
  }
  static Json write(const Ref<C>& v);
};

// Records: plain structs with a visitFields(v) member listing their fields.
namespace detail {
struct RecordReader : FieldVisitorTag {
  const Json& j;
  FieldContext& ctx;
  std::vector<std::string> seen;
  RecordReader(const Json& json, FieldContext& c) : j(json), ctx(c) {}
  template <class T>
  void operator()(const char* name, T& member) {
    auto it = j.find(name);
    if (it == j.end()) return;
    seen.emplace_back(name);
    try {
      readValue(member, *it, ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string(name) + ": " + e.what());
    }
  }
};
struct RecordWriter : FieldVisitorTag {
  Json out = Json::object();
  template <class T>
  void operator()(const char* name, const T& member) {
    out[name] = writeValue(member);
  }
};
}  // namespace detail

template <class R>
struct Codec<R, std::enable_if_t<Record<R>>> {
  static void read(R& o, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) detail::fieldTypeError(j, "an object");
    detail::RecordReader r(j, ctx);
    o.visitFields(r);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(r.seen.begin(), r.seen.end(), it.key()) == r.seen.end())
        throw FieldError("unknown field \"" + it.key() + "\"");
  }
  static Json write(const R& v) {
    detail::RecordWriter w;
    const_cast<R&>(v).visitFields(w);
    return w.out;
  }
};

template <class C>
Json Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::write(const Ref<C>& v) {
  C* c = v.get();
  if (!c) return nullptr;
  return objectPath(&static_cast<Component*>(c)->gameObject());
}

}  // namespace dc
