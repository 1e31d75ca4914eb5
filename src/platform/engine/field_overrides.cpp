/*
 * Keeps the `--set` values and writes them into components through the registry's field readers.
 * add stores one entry per value, and apply runs the entries whose class fits the new component. A
 * refused value is logged and the remaining entries are still written.
 */
#include "platform/engine/field_overrides.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {

struct FieldOverrides::Entry {
  // Class and field are held by pointer, so their descriptions must outlive this object; the value
  // is a copy.
  const ClassInfo* cls;
  const FieldInfo* field;
  Json value;
};

namespace {
// `--set` values carry no references; assets resolve against the catalogue.
struct OverrideContext : FieldContext {
  const AssetCatalogue& assets;
  explicit OverrideContext(const AssetCatalogue& a) : assets(a) {}
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {
    throw FieldError("object references cannot be set from the command line");
  }
  std::optional<float> asset(std::string_view kind, std::string_view name) override { return assets.find(kind, name); }
};
}  // namespace

FieldOverrides::FieldOverrides(const AssetCatalogue& assets) : assets_(assets) {}
FieldOverrides::~FieldOverrides() = default;

void FieldOverrides::add(const ClassInfo& cls, const FieldInfo& field, const Json& value) {
  entries_.push_back(std::make_unique<Entry>(Entry{&cls, &field, value}));
}

void FieldOverrides::apply(Component& c) const {
  if (entries_.empty()) return;
  OverrideContext ctx(assets_);
  // Entries run in the order they were added, so of two overrides for the same field the later one
  // wins.
  for (const auto& o : entries_)
    if (c.classInfo().isA(*o->cls)) {
      try {
        o->field->read(c, o->value, ctx);
      } catch (const FieldError& e) {
        Log::write(fmt::format("--set {}.{}: {}", o->cls->name, o->field->name, e.what()));
      }
    }
}

}  // namespace dc
