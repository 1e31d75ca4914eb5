#include "platform/core/registry.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/game_object.h"

namespace dc {

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

const ClassInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::find(const std::type_index& t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second.get();
}

const FieldInfo* ClassInfo::findField(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& m : c->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "a scene object";
  }
  return "?";
}

std::optional<Arg> coerceArg(const Arg& a, ArgKind to) {
  switch (to) {
    case ArgKind::None:
      return Arg{};
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&a)) return Arg{*i};
      if (auto* f = std::get_if<float>(&a); f && std::floor(*f) == *f) return Arg{static_cast<int>(*f)};
      return std::nullopt;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&a)) return Arg{*f};
      if (auto* i = std::get_if<int>(&a)) return Arg{static_cast<float>(*i)};
      return std::nullopt;
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&a)) return Arg{*b};
      return std::nullopt;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&a)) return Arg{*s};
      return std::nullopt;
    case ArgKind::Object:
      if (std::holds_alternative<Ref<GameObject>>(a)) return a;
      if (std::holds_alternative<std::monostate>(a)) return Arg{Ref<GameObject>{}};
      return std::nullopt;
  }
  return std::nullopt;
}

Arg argFromJson(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return std::monostate{};
}

namespace detail {
void fieldTypeError(const Json& j, const char* expected) {
  throw FieldError(std::string("expected ") + expected + ", got " + jsonExcerpt(j));
}

Component* firstComponentOf(GameObject* go, bool (*matches)(Component*)) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (matches(c.get())) return c.get();
  return nullptr;
}
}  // namespace detail

void Codec<int>::read(int& o, const Json& j, FieldContext&) {
  if (!j.is_number_integer()) detail::fieldTypeError(j, "an integer");
  const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t{INT_MAX}
                                           : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
  if (!fits) detail::fieldTypeError(j, "an integer that fits 32 bits");
  o = static_cast<int>(j.get<std::int64_t>());
}

void Codec<float>::read(float& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  const double d = j.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) detail::fieldTypeError(j, "a number in the range of a float");
  o = static_cast<float>(d);
}

void Codec<double>::read(double& o, const Json& j, FieldContext&) {
  if (!j.is_number()) detail::fieldTypeError(j, "a number");
  o = j.get<double>();
  if (!std::isfinite(o)) detail::fieldTypeError(j, "a finite number");
}

std::string objectPath(const GameObject* go) { return go ? go->path() : std::string(); }

void Codec<Ref<GameObject>>::read(Ref<GameObject>& o, const Json& j, FieldContext& ctx) {
  if (j.is_null()) {
    o.reset();
    return;
  }
  if (!j.is_string()) detail::fieldTypeError(j, "an object path");
  Ref<GameObject>* target = &o;
  ctx.deferObject(j.get<std::string>(), [target](GameObject* go) { *target = go; });
}

Json Codec<Ref<GameObject>>::write(const Ref<GameObject>& v) {
  if (!v) return nullptr;
  return v->path();
}

}  // namespace dc
