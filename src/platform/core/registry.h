#pragma once
// The type registry: component classes by name, their factories, fields and
// callable methods. It is the one mechanism behind scene loading, sending a
// message by method name, delayed calls by name, UI bindings and the command
// line's `call` and `--set`.
//
// This header holds what looking classes up needs and nothing that reads
// JSON: registering a class (DC_REGISTER) and the field codecs live in
// core/registration.h, which only .cpp files include.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/field_limits.h"
#include "platform/core/json_fwd.h"
#include "platform/core/object.h"

namespace dc {

class Component;
class GameObject;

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
  // "texture"; "mesh" gives 0), or nullopt when there is no such asset.
  virtual std::optional<float> asset(std::string_view kind, std::string_view name) = 0;
};

// For values that carry no object references or asset names (transforms,
// arguments, timeline values): references are dropped, no asset exists.
class ValueOnlyContext final : public FieldContext {
 public:
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {}
  std::optional<float> asset(std::string_view, std::string_view) override { return std::nullopt; }
};

// ---- method arguments ------------------------------------------------------
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);
// Convert `a` to the kind a method takes; nullopt when it cannot be.
std::optional<Arg> coerceArg(const Arg& a, ArgKind to);
// A JSON value as an argument (numbers with a fraction become floats; a
// number out of range of its kind throws FieldError).
Arg argFromJson(const Json& j);
// An argument as JSON: null for none, an object's path for an object.
Json argToJson(const Arg& a);
// An argument as text, for messages.
std::string argText(const Arg& a);

// What a field or method binding refers to (a member pointer, a pair of
// accessors, a static's address), kept as bytes so that bindings are plain
// function pointers: registering a class instantiates no std::function.
struct Binding {
  alignas(std::max_align_t) unsigned char bytes[48] = {};
  template <class B>
  static Binding of(const B& b) {
    static_assert(sizeof(B) <= sizeof(bytes) && std::is_trivially_copyable_v<B>);
    Binding out;
    std::memcpy(out.bytes, &b, sizeof(B));
    return out;
  }
  template <class B>
  B as() const {
    B b;
    std::memcpy(&b, bytes, sizeof(B));
    return b;
  }
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  void (*invoke)(const Binding&, Component&, const Arg&) = nullptr;
  Binding binding;
  // The range an int or float argument from outside (a timeline, a UI
  // binding) must lie in; a setter's are those of the field it sets.
  std::optional<Limits> argLimits;
  // Calls the method; `a` is already coerced to `arg`.
  void call(Component& c, const Arg& a) const { invoke(binding, c, a); }
  // Why `a` (coerced to `arg`) is outside argLimits, or empty.
  std::string refuses(const Arg& a) const;
};

struct FieldInfo {
  std::string name;
  void (*readFn)(const FieldInfo&, Component*, const Json&, FieldContext&) = nullptr;  // throws FieldError
  void (*writeFn)(const Binding&, const Component*, Json&) = nullptr;
  Binding binding;
  // Static fields (state shared by every instance) need no instance: they
  // ignore the component they are given.
  bool isStatic = false;
  // The range of every number in the value, checked when the field is read:
  // a value outside it is a FieldError and never reaches the field.
  std::optional<Limits> limits;

  // Throws FieldError, leaving the field as it was when the value is out of its limits.
  void read(Component& c, const Json& j, FieldContext& ctx) const { readFn(*this, &c, j, ctx); }
  Json write(const Component& c) const;
  Json writeStatic() const;  // static fields only
};

struct ClassInfo {
  std::string name;
  std::string registeredIn;  // source file of the registration; empty until registered
  std::type_index type = typeid(void);
  std::uint32_t hooks = 0;
  std::unique_ptr<Component> (*factory)() = nullptr;  // null for abstract classes
  const ClassInfo* base = nullptr;                    // registered base class, if any
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // A check of a component once a scene has read its fields and resolved its
  // references: empty, or why the component makes no sense. Null: no check.
  std::string (*validateFn)(const Binding&, const Component&, FieldContext&) = nullptr;
  Binding validateBinding;

  const FieldInfo* findField(std::string_view n) const;
  // Runs the checks of this class and its bases, base first; empty when all pass.
  std::string validate(const Component& c, FieldContext& ctx) const;
  // Own methods first, then the base class's.
  const MethodInfo* findMethod(std::string_view n) const;
  bool isA(const ClassInfo& other) const;
};

// Codecs: how a field type reads from and writes to JSON. Specialisations
// live beside their types; their bodies, and the generic ones, in
// core/field_codecs.h.
template <class T, class = void>
struct Codec;

// ---- the registry ----------------------------------------------------------
// Raised when a class cannot be registered: its name is taken by another.
struct RegistryError : std::logic_error {
  using std::logic_error::logic_error;
};

template <class T>
class ClassBuilder;

class TypeRegistry {
 public:
  TypeRegistry() = default;  // tests make their own; the game uses instance()
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;
  static TypeRegistry& instance();

  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(const std::type_index& t) const;
  const std::vector<const ClassInfo*>& all() const { return ordered_; }

  // Info for T, created on first use; registration fills in name and members.
  template <class T>
  ClassInfo& infoFor();

  // Registers T under `name`, described by `describe(ClassBuilder<T>&)`.
  // Throws RegistryError, naming both, when the name is taken by another
  // registration or T is registered twice.
  template <class T, class D>
  ClassInfo& add(const char* name, const char* file, D describe);

 private:
  void claim(ClassInfo& info, const char* name, const char* file);  // throws RegistryError

  std::map<std::string, ClassInfo*, std::less<>> byName_;
  std::map<std::type_index, std::unique_ptr<ClassInfo>> byType_;
  std::vector<const ClassInfo*> ordered_;
};

template <class T>
constexpr std::uint32_t hookMaskOf();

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
ClassInfo& TypeRegistry::add(const char* name, const char* file, D describe) {
  ClassInfo& info = infoFor<T>();
  claim(info, name, file);
  ClassBuilder<T> b(info, *this);
  describe(b);
  return info;
}

namespace detail {
// Registers at program start; a refused registration prints why and exits.
bool registerAtStart(void (*registerFn)());
}  // namespace detail

}  // namespace dc
