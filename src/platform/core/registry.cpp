/*
 * Keeps one ClassInfo per C++ type and answers look-ups by type, by name and along the base chain.
 * Adding a class creates or reuses its info, claims the name, then lets the class describe its
 * fields and methods. An info may exist before its class is registered, because naming a class as
 * a base creates it, so a hit by type does not prove registration. The rest moves method arguments
 * between JSON, the Arg variant and the kind a method takes.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/field_codecs.h"
#include "platform/core/game_object.h"

namespace dc {

// Built on first use, because registrations run from static initialisers in several .cpp files,
// whose order is not fixed.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

namespace {
std::string readableTypeName(const std::type_index& t) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into the string and then
  // released with free, which accepts null.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name();
  std::free(d);
  return out;
}
std::string describe(const ClassInfo& c) {
  return readableTypeName(c.type) + (c.registeredIn.empty() ? "" : " (" + c.registeredIn + ")");
}
}  // namespace

void TypeRegistry::claim(ClassInfo& info, const char* name, const char* file) {
  // A filled registeredIn marks a class as registered; name cannot, since infoFor already puts the
  // raw type name there. Both checks come before the first write, so a refused claim changes
  // neither the info nor the name map.
  if (!info.registeredIn.empty())
    throw RegistryError(readableTypeName(info.type) + " is registered twice: as \"" + info.name + "\" in " +
                        info.registeredIn + " and as \"" + name + "\" in " + file);
  if (auto it = byName_.find(name); it != byName_.end())
    throw RegistryError("two classes registered under the name \"" + std::string(name) +
                        "\": " + describe(*it->second) + " and " + readableTypeName(info.type) + " (" + file + ")");
  info.name = name;
  info.registeredIn = file;
  byName_[info.name] = &info;
  ordered_.push_back(&info);
}

namespace detail {
bool registerAtStart(void (*registerFn)()) {
  try {
    registerFn();
  } catch (const RegistryError& e) {
    // This runs before main, where an escaping exception would only terminate the program. _Exit
    // runs no destructors and need not flush streams, hence the explicit flush.
    std::fprintf(stderr, "dustcart: class registration refused: %s\n", e.what());
    std::fflush(stderr);
    std::_Exit(70);
  }
  return true;
}
}  // namespace detail

Json FieldInfo::write(const Component& c) const {
  Json out;
  writeFn(binding, &c, out);
  return out;
}

Json FieldInfo::writeStatic() const {
  // The writer gets a null component below, which only a static field's writer ignores.
  if (!isStatic) throw std::logic_error("field " + name + " is not static");
  Json out;
  writeFn(binding, nullptr, out);
  return out;
}

const ClassInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::find(const std::type_index& t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second.get();
}

// The nearest class wins, so a derived field hides a base field of the same name. The pointer
// refers into the fields vector and dangles if that vector later reallocates.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

std::string ClassInfo::validate(const Component& c, FieldContext& ctx) const {
  // The first refusal ends the walk, so a derived check runs only after its bases' checks have
  // passed.
  if (base)
    if (std::string why = base->validate(c, ctx); !why.empty()) return why;
  return validateFn ? validateFn(validateBinding, c, ctx) : std::string();
}

std::string MethodInfo::refuses(const Arg& a) const {
  if (!argLimits) return {};
  // Only int and float are compared with the limits; other kinds pass. A double holds every int
  // and float exactly, so widening cannot move a value across a limit.
  const bool isInt = std::holds_alternative<int>(a);
  double v = 0;
  if (isInt)
    v = std::get<int>(a);
  else if (const auto* f = std::get_if<float>(&a))
    v = *f;
  else
    return {};
  if (argLimits->admits(v)) return {};
  return "expected " + argLimits->describe(isInt ? "an integer" : "a number") + ", got " + argText(a);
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
      // In the float case below the upper bound is exclusive: 2147483648 is one past the largest
      // int, which float cannot represent. So 3.0 becomes 3, while 3.5 and NaN fail the floor
      // test.
      if (auto* i = std::get_if<int>(&a)) return Arg{*i};
      // A whole float within int range; anything else would not convert soundly.
      if (auto* f = std::get_if<float>(&a); f && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
        return Arg{static_cast<int>(*f)};
      return std::nullopt;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&a)) return Arg{*f};
      // Large ints may round here: 16777217 becomes 16777216.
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
      // JSON null arrives as monostate from argFromJson, so a null argument reaches an object
      // method as an empty reference.
      if (std::holds_alternative<std::monostate>(a)) return Arg{Ref<GameObject>{}};
      return std::nullopt;
  }
  return std::nullopt;
}

Arg argFromJson(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Tested before is_number, which is true for integers as well. 2 becomes an int and 2.0 a float,
  // which coerceArg can still turn into an int.
  if (j.is_number_integer()) {
    int i = 0;
    ValueOnlyContext none;
    Codec<int>::read(i, j, none);  // throws FieldError when out of range
    return i;
  }
  if (j.is_number()) {
    float f = 0;
    ValueOnlyContext none;
    Codec<float>::read(f, j, none);
    return f;
  }
  if (j.is_string()) return j.get<std::string>();
  // Null, arrays and objects all end up as no argument.
  return std::monostate{};
}

Json argToJson(const Arg& a) {
  struct V {
    Json operator()(std::monostate) const { return nullptr; }
    // A reference whose object has been destroyed is written as null.
    Json operator()(const Ref<GameObject>& g) const { return g ? Json(objectPath(g.get())) : Json(nullptr); }
    Json operator()(int x) const { return x; }
    Json operator()(float x) const { return x; }
    Json operator()(bool x) const { return x; }
    Json operator()(const std::string& x) const { return x; }
  };
  return std::visit(V{}, a);
}

std::string argText(const Arg& a) {
  if (std::holds_alternative<std::monostate>(a)) return "nothing";
  if (const auto* g = std::get_if<Ref<GameObject>>(&a)) return *g ? objectPath(g->get()) : "null";
  // Strings come out in JSON quotes, which sets the text "5" apart from the number 5.
  return argToJson(a).dump();
}

}  // namespace dc
