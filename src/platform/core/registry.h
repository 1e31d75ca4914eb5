#pragma once
// The type registry: component classes by name, their factories, fields and
// callable methods. It is the one mechanism behind scene loading, sending a
// message by method name, delayed calls by name, UI bindings and the command
// line's `call` and `--set`.
//
// A class registers next to its definition:
//
//   DC_REGISTER(MainMenuScript, c) {
//     c.field("exitPanel", &MainMenuScript::exitPanel);
//     c.method("hookLoadGameMode", &MainMenuScript::hookLoadGameMode);
//   }
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/enum_names.h"
#include "platform/core/json_document.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

using Json = nlohmann::json;

class Component;
class GameObject;

// Bits of the hooks a class overrides.
namespace hook {
enum : std::uint32_t {
  Awake = 1u << 0,
  OnEnable = 1u << 1,
  Start = 1u << 2,
  Update = 1u << 3,
  FixedUpdate = 1u << 4,
  LateUpdate = 1u << 5,
  OnGUI = 1u << 6,
  OnDisable = 1u << 7,
  OnDestroy = 1u << 8,
  Collision = 1u << 9,  // any of the collision enter/stay/exit hooks
  Trigger = 1u << 10,   // any of the trigger enter/stay/exit hooks
};
}

// A value error while reading a field: what was wrong, at which JSON path.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What reading a field may need beyond the JSON value: resolving object paths
// (deferred until the whole tree exists) and looking up assets by name.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Resolve `path` later and hand the object (or null for JSON null) to `set`.
  virtual void deferObject(const std::string& path, std::function<void(GameObject*)> set) = 0;
  // Length in seconds of a known asset of `kind` ("audio", "animation",
  // "texture"), or nullopt when there is no such asset.
  virtual std::optional<float> asset(std::string_view kind, std::string_view name) = 0;
};

// ---- method arguments ------------------------------------------------------
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);
// Convert `a` to the kind a method takes; nullopt when it cannot be.
std::optional<Arg> coerceArg(const Arg& a, ArgKind to);
// A JSON value as an argument (numbers with a fraction become floats).
Arg argFromJson(const Json& j);

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;  // arg already coerced
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, FieldContext&)> read;  // throws FieldError
  std::function<Json(const Component&)> write;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract classes
  const ClassInfo* base = nullptr;                      // registered base class, if any
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(std::string_view n) const;
  // Own methods first, then the base class's.
  const MethodInfo* findMethod(std::string_view n) const;
  bool isA(const ClassInfo& other) const;
};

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

template <class T, class = void>
struct Codec;

template <class T>
void readValue(T& out, const Json& j, FieldContext& ctx) {
  Codec<T>::read(out, j, ctx);
}
template <class T>
Json writeValue(const T& v) {
  return Codec<T>::write(v);
}

// Scalars are checked for range: a number that does not fit the field is a
// FieldError, never a silent wrap or an undefined conversion.
template <>
struct Codec<bool> {
  static void read(bool& o, const Json& j, FieldContext&) {
    if (!j.is_boolean()) detail::fieldTypeError(j, "a boolean");
    o = j.get<bool>();
  }
  static Json write(bool v) { return v; }
};
template <>
struct Codec<int> {
  static void read(int& o, const Json& j, FieldContext&);
  static Json write(int v) { return v; }
};
template <>
struct Codec<float> {
  static void read(float& o, const Json& j, FieldContext&);
  static Json write(float v) { return v; }
};
template <>
struct Codec<double> {
  static void read(double& o, const Json& j, FieldContext&);
  static Json write(double v) { return v; }
};
template <>
struct Codec<std::string> {
  static void read(std::string& o, const Json& j, FieldContext&) {
    if (!j.is_string()) detail::fieldTypeError(j, "a string");
    o = j.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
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
        if (static_cast<int>(v) == j.get<int>()) {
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

// ---- the registry ----------------------------------------------------------
class TypeRegistry {
 public:
  static TypeRegistry& instance();

  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(const std::type_index& t) const;
  const std::vector<const ClassInfo*>& all() const { return ordered_; }

  // Info for T, created on first use; registration fills in name and members.
  template <class T>
  ClassInfo& infoFor();

  template <class T, class D>
  bool add(const char* name, D describe);

 private:
  std::map<std::string, ClassInfo*, std::less<>> byName_;
  std::map<std::type_index, std::unique_ptr<ClassInfo>> byType_;
  std::vector<const ClassInfo*> ordered_;
};

template <class T>
constexpr std::uint32_t hookMaskOf();

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class Base>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = &TypeRegistry::instance().infoFor<Base>();
    return *this;
  }

  template <class M>
  ClassBuilder& field(const char* name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& j, FieldContext& ctx) { readValue(static_cast<T&>(c).*member, j, ctx); },
        [member](const Component& c) { return writeValue(static_cast<const T&>(c).*member); }});
    return *this;
  }

  // Static fields (state shared by every instance) are listed too, so that
  // `--set` and state dumps reach them.
  template <class M>
  ClassBuilder& staticField(const char* name, M* member) {
    info_.fields.push_back(
        FieldInfo{name, [member](Component&, const Json& j, FieldContext& ctx) { readValue(*member, j, ctx); },
                  [member](const Component&) { return writeValue(*member); }});
    return *this;
  }

  template <class R>
  ClassBuilder& method(const char* name, R (T::*fn)()) {
    return add0(name, [fn](T& t) { return (t.*fn)(); });
  }
  template <class R>
  ClassBuilder& method(const char* name, R (T::*fn)() const) {
    return add0(name, [fn](T& t) { return (t.*fn)(); });
  }
  template <class R, class A>
  ClassBuilder& method(const char* name, R (T::*fn)(A)) {
    return add1<std::remove_cvref_t<A>>(name, [fn](T& t, auto&& a) { return (t.*fn)(a); });
  }

 private:
  template <class P>
  static constexpr ArgKind kindOf() {
    if constexpr (std::is_same_v<P, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<P, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
      return ArgKind::String;
    else if constexpr (std::is_same_v<P, GameObject*>)
      return ArgKind::Object;
    else
      static_assert(sizeof(P) == 0, "unsupported argument type");
  }
  template <class P>
  static P unpack(const Arg& a) {
    if constexpr (std::is_same_v<P, GameObject*>)
      return std::get<Ref<GameObject>>(a).get();
    else if constexpr (std::is_same_v<P, std::string_view>)
      return std::get<std::string>(a);
    else
      return std::get<P>(a);
  }
  // Methods that return a timed sequence start it on the component.
  template <class F>
  static void run(T& t, F&& f) {
    using R = decltype(f());
    if constexpr (std::is_same_v<R, Coroutine>)
      t.startCoroutine(f());
    else
      (void)f();
  }
  template <class F>
  ClassBuilder& add0(const char* name, F f) {
    info_.methods.push_back(MethodInfo{name, ArgKind::None, [f](Component& c, const Arg&) {
                                         T& t = static_cast<T&>(c);
                                         run(t, [&] { return f(t); });
                                       }});
    return *this;
  }
  template <class P, class F>
  ClassBuilder& add1(const char* name, F f) {
    info_.methods.push_back(MethodInfo{name, kindOf<P>(), [f](Component& c, const Arg& a) {
                                         T& t = static_cast<T&>(c);
                                         P p = unpack<P>(a);
                                         run(t, [&] { return f(t, p); });
                                       }});
    return *this;
  }

  ClassInfo& info_;
};

template <class T>
ClassInfo& TypeRegistry::infoFor() {
  auto& slot = byType_[typeid(T)];
  if (!slot) {
    slot = std::make_unique<ClassInfo>();
    slot->type = typeid(T);
    slot->hooks = hookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T>) slot->factory = [] { return std::unique_ptr<Component>(new T()); };
    slot->name = typeid(T).name();  // replaced on registration
  }
  return *slot;
}

template <class T, class D>
bool TypeRegistry::add(const char* name, D describe) {
  ClassInfo& info = infoFor<T>();
  info.name = name;
  byName_[info.name] = &info;
  ordered_.push_back(&info);
  ClassBuilder<T> b(info);
  describe(b);
  return true;
}

}  // namespace dc

#define DC_REGISTER(T, builder)                                                                       \
  static void dcDescribe_##T(::dc::ClassBuilder<T>& builder);                                         \
  [[maybe_unused]] static const bool dcRegistered_##T =                                               \
      ::dc::TypeRegistry::instance().add<T>(#T, [](::dc::ClassBuilder<T>& b) { dcDescribe_##T(b); }); \
  static void dcDescribe_##T(::dc::ClassBuilder<T>& builder)
