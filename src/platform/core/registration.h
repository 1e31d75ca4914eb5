#pragma once
// What a .cpp file that registers classes includes: the registration builder
// and DC_REGISTER, the field codecs and JSON.
//
//   DC_REGISTER(MainMenuScript, c) {
//     c.field("exitPanel", &MainMenuScript::exitPanel);
//     c.method("hookLoadGameMode", &MainMenuScript::hookLoadGameMode);
//   }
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

  template <class Base>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = &registry_.template infoFor<Base>();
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

  // A field read through a setter and written through a getter, so that a
  // value from a scene file or `--set` reaches what the setter updates. The
  // value is decoded whole before the setter sees it.
  template <class G, class S>
  ClassBuilder& property(const char* name, G (T::*get)() const, void (T::*set)(S)) {
    using V = std::remove_cvref_t<G>;
    static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "getter and setter disagree on the type");
    info_.fields.push_back(
        FieldInfo{name,
                  [get, set](Component& c, const Json& j, FieldContext& ctx) {
                    T& t = static_cast<T&>(c);
                    V v = (t.*get)();
                    readValue(v, j, ctx);
                    (t.*set)(std::move(v));
                  },
                  [get](const Component& c) { return writeValue((static_cast<const T&>(c).*get)()); }});
    return *this;
  }

  // Static fields (state shared by every instance) are listed too, so that
  // `--set` and state dumps reach them.
  template <class M>
  ClassBuilder& staticField(const char* name, M* member) {
    FieldInfo f{name, [member](Component&, const Json& j, FieldContext& ctx) { readValue(*member, j, ctx); },
                [member](const Component&) { return writeValue(*member); }};
    f.writeStatic = [member] { return writeValue(*member); };
    info_.fields.push_back(std::move(f));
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
