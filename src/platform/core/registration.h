#pragma once
// What a .cpp file that registers classes includes: the registration builder,
// DC_REGISTER and the field codecs. Not the JSON library: the codecs reach
// values through core/json_access.h.
//
//   DC_REGISTER(MainMenuScript, c) {
//     c.field("exitPanel", &MainMenuScript::exitPanel);
//     c.method("hookLoadGameMode", &MainMenuScript::hookLoadGameMode);
//   }
//
// A number field may carry limits, checked whenever the field is read (scene
// files, prefab overrides, `--set`): a value outside them never reaches it.
//
//   c.field("radius", &WheelCollider::radius, Limits::range(0.001, 1e4));
//   c.property("mass", &Rigidbody::mass, &Rigidbody::setMass, kMass);
//
// `c.validate(fn)` adds a check the scene loader runs once a loaded
// component's fields and references are set: `fn(const T&)` (or
// `fn(const T&, FieldContext&)`, to look assets up) returns why the component
// is refused, or an empty string. It is for what one field cannot say alone
// (references, assets, one field against another): a field's own range is
// its limits, which `--set` checks too.
//
// DC_REGISTER_AS(VehicleGui, "VehicleGUI", c) { ... } registers a class under
// a name other than its own.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/field_codecs.h"
#include "platform/core/registry.h"

namespace dc {

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ClassInfo& info, TypeRegistry& registry) : info_(info), registry_(registry) {}

  const ClassInfo& info() const { return info_; }

  template <class Base>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = &registry_.template infoFor<Base>();
    return *this;
  }

  template <class M>
  ClassBuilder& field(const char* name, M T::*member) {
    using P = M T::*;
    return addField(
        name, Binding::of(member),
        [](const FieldInfo& f, Component* c, const Json& j, FieldContext& ctx) {
          readInto(static_cast<T*>(c)->*f.binding.as<P>(), f, j, ctx);
        },
        [](const Binding& b, const Component* c, Json& out) { writeValue(static_cast<const T*>(c)->*b.as<P>(), out); });
  }
  // A field of numbers (a number, a vector, a list of these) each of which
  // must lie within `limits`.
  template <class M>
  ClassBuilder& field(const char* name, M T::*member, const Limits& limits) {
    static_assert(Limitable<M>::value, "limits apply to numbers, vectors of numbers and lists of these");
    field(name, member);
    info_.fields.back().limits = limits;
    return *this;
  }

  // A field read through a setter and written through a getter, so that a
  // value from a scene file or `--set` reaches what the setter updates. The
  // value is decoded (and checked against its limits) whole before the
  // setter sees it.
  template <class G, class S>
  ClassBuilder& property(const char* name, G (T::*get)() const, void (T::*set)(S)) {
    using V = std::remove_cvref_t<G>;
    static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter disagree on the type");
    struct Accessors {
      G (T::*get)() const;
      void (T::*set)(S);
    };
    return addField(
        name, Binding::of(Accessors{get, set}),
        [](const FieldInfo& f, Component* c, const Json& j, FieldContext& ctx) {
          const Accessors a = f.binding.as<Accessors>();
          T& t = *static_cast<T*>(c);
          V v = (t.*a.get)();
          readInto(v, f, j, ctx);
          (t.*a.set)(std::move(v));
        },
        [](const Binding& b, const Component* c, Json& out) {
          writeValue((static_cast<const T*>(c)->*b.as<Accessors>().get)(), out);
        });
  }
  template <class G, class S>
  ClassBuilder& property(const char* name, G (T::*get)() const, void (T::*set)(S), const Limits& limits) {
    static_assert(Limitable<std::remove_cvref_t<G>>::value,
                  "limits apply to numbers, vectors of numbers and lists of these");
    property(name, get, set);
    info_.fields.back().limits = limits;
    return *this;
  }

  // Static fields (state shared by every instance) are listed too, so that
  // `--set` and state dumps reach them.
  template <class M>
  ClassBuilder& staticField(const char* name, M* member) {
    addField(
        name, Binding::of(member),
        [](const FieldInfo& f, Component*, const Json& j, FieldContext& ctx) {
          readInto(*f.binding.as<M*>(), f, j, ctx);
        },
        [](const Binding& b, const Component*, Json& out) { writeValue(*b.as<M*>(), out); });
    info_.fields.back().isStatic = true;
    return *this;
  }
  template <class M>
  ClassBuilder& staticField(const char* name, M* member, const Limits& limits) {
    static_assert(Limitable<M>::value, "limits apply to numbers, vectors of numbers and lists of these");
    staticField(name, member);
    info_.fields.back().limits = limits;
    return *this;
  }

  ClassBuilder& validate(std::string (*fn)(const T&)) {
    using F = std::string (*)(const T&);
    info_.validateBinding = Binding::of(fn);
    info_.validateFn = [](const Binding& b, const Component& c, FieldContext&) {
      return b.as<F>()(static_cast<const T&>(c));
    };
    return *this;
  }
  ClassBuilder& validate(std::string (*fn)(const T&, FieldContext&)) {
    using F = std::string (*)(const T&, FieldContext&);
    info_.validateBinding = Binding::of(fn);
    info_.validateFn = [](const Binding& b, const Component& c, FieldContext& ctx) {
      return b.as<F>()(static_cast<const T&>(c), ctx);
    };
    return *this;
  }

  template <class R>
  ClassBuilder& method(const char* name, R (T::*fn)()) {
    using F = R (T::*)();
    return addMethod(name, ArgKind::None, Binding::of(fn),
                     [](const Binding& b, Component& c, const Arg&) { run(static_cast<T&>(c), b.as<F>()); });
  }
  template <class R>
  ClassBuilder& method(const char* name, R (T::*fn)() const) {
    using F = R (T::*)() const;
    return addMethod(name, ArgKind::None, Binding::of(fn),
                     [](const Binding& b, Component& c, const Arg&) { run(static_cast<T&>(c), b.as<F>()); });
  }
  template <class R, class A>
  ClassBuilder& method(const char* name, R (T::*fn)(A)) {
    using F = R (T::*)(A);
    using P = std::remove_cvref_t<A>;
    return addMethod(name, kindOf<P>(), Binding::of(fn), [](const Binding& b, Component& c, const Arg& a) {
      run(static_cast<T&>(c), b.as<F>(), unpack<P>(a));
    });
  }
  // A method of one int or float whose argument from a timeline or a UI
  // binding must lie within `limits` (those of the field it sets).
  template <class R, class A>
  ClassBuilder& method(const char* name, R (T::*fn)(A), const Limits& limits) {
    using P = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<P, int> || std::is_same_v<P, float>, "limits apply to an int or float argument");
    method(name, fn);
    info_.methods.back().argLimits = limits;
    return *this;
  }

 private:
  // Decodes `j` into `out`, through the field's limits when it has them.
  template <class V>
  static void readInto(V& out, const FieldInfo& f, const Json& j, FieldContext& ctx) {
    if constexpr (Limitable<V>::value) {
      if (f.limits) {
        readWithin(out, j, ctx, *f.limits);
        return;
      }
    }
    readValue(out, j, ctx);
  }

  using ReadFn = void (*)(const FieldInfo&, Component*, const Json&, FieldContext&);
  using WriteFn = void (*)(const Binding&, const Component*, Json&);
  ClassBuilder& addField(const char* name, const Binding& binding, ReadFn read, WriteFn write) {
    FieldInfo f;
    f.name = name;
    f.readFn = read;
    f.writeFn = write;
    f.binding = binding;
    info_.fields.push_back(std::move(f));
    return *this;
  }
  ClassBuilder& addMethod(const char* name, ArgKind kind, const Binding& binding,
                          void (*invoke)(const Binding&, Component&, const Arg&)) {
    MethodInfo m;
    m.name = name;
    m.arg = kind;
    m.invoke = invoke;
    m.binding = binding;
    info_.methods.push_back(std::move(m));
    return *this;
  }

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
  template <class F, class... P>
  static void run(T& t, F fn, P&&... p) {
    using R = decltype((t.*fn)(std::forward<P>(p)...));
    if constexpr (std::is_same_v<R, Coroutine>)
      t.startCoroutine((t.*fn)(std::forward<P>(p)...));
    else
      (void)(t.*fn)(std::forward<P>(p)...);
  }

  ClassInfo& info_;
  TypeRegistry& registry_;
};

}  // namespace dc

#define DC_REGISTER_AS(T, name, builder)                                                                        \
  static void dcDescribe_##T(::dc::ClassBuilder<T>& builder);                                                   \
  [[maybe_unused]] static const bool dcRegistered_##T = ::dc::detail::registerAtStart([] {                      \
    ::dc::TypeRegistry::instance().add<T>(name, __FILE__, [](::dc::ClassBuilder<T>& b) { dcDescribe_##T(b); }); \
  });                                                                                                           \
  static void dcDescribe_##T(::dc::ClassBuilder<T>& builder)

#define DC_REGISTER(T, builder) DC_REGISTER_AS(T, #T, builder)
