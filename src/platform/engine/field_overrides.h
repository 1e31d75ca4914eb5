#pragma once
// Creation overrides (`--set Class.field=value`): values written through the
// registry into every component of a class as it is created, before its
// first hook.
#include <memory>
#include <vector>

#include "platform/core/json_fwd.h"

namespace dc {

class Component;
struct AssetCatalogue;
struct ClassInfo;
struct FieldInfo;

class FieldOverrides {
 public:
  explicit FieldOverrides(const AssetCatalogue& assets);
  ~FieldOverrides();
  FieldOverrides(const FieldOverrides&) = delete;
  FieldOverrides& operator=(const FieldOverrides&) = delete;

  void add(const ClassInfo& cls, const FieldInfo& field, const Json& value);
  // Writes every override whose class `c` is; a value the field refuses is logged.
  void apply(Component& c) const;

 private:
  struct Entry;
  const AssetCatalogue& assets_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace dc
