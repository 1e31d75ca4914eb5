// Every registered class of the game can be built, and every field of it
// written and read back through its codec unchanged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/registration.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// Builds one instance of each registered class that has a factory and passes every field,
// inherited ones included, through write, read and write again, expecting equal JSON. This context
// supplies what reading needs: asset names are looked up in the game's own catalogue, and an
// object reference fails the test, since a fresh instance should have none to resolve.
struct CatalogueContext : FieldContext {
  const AssetCatalogue& assets;
  explicit CatalogueContext(const AssetCatalogue& a) : assets(a) {}
  void deferObject(const std::string& path, std::function<void(GameObject*)>) override {
    ADD_FAILURE() << "a fresh instance refers to \"" << path << "\"";
  }
  std::optional<float> asset(std::string_view kind, std::string_view name) override { return assets.find(kind, name); }
};

TEST(RegistryRoundTrip, EveryFieldOfEveryClassReadsBackWhatItWrites) {
  const AssetCatalogue assets = AssetCatalogue::load(std::filesystem::path(DUSTCART_ASSETS_DIR) / "assets.json");
  CatalogueContext ctx(assets);
  for (const ClassInfo* info : TypeRegistry::instance().all()) {
    // A class without a factory cannot be built, but its fields are still covered through the base
    // chain of classes derived from it.
    if (!info->factory) continue;
    GameObject holder("Holder");  // off-world: no hook runs
    Component* c = holder.addComponent(*info);
    ASSERT_TRUE(c) << info->name;
    EXPECT_EQ(c->className(), info->name);
    for (const ClassInfo* k = info; k; k = k->base)
      for (const FieldInfo& f : k->fields) {
        const Json first = f.write(*c);
        try {
          f.read(*c, first, ctx);
        } catch (const FieldError& e) {
          ADD_FAILURE() << info->name << "." << f.name << ": its own value " << first.dump()
                        << " is refused: " << e.what();
          continue;
        }
        EXPECT_EQ(f.write(*c), first) << info->name << "." << f.name;
        // A static field must also give the same value when written without an instance.
        if (f.isStatic) {
          EXPECT_EQ(f.writeStatic(), first) << info->name << "." << f.name;
        }
      }
  }
  // Without this, a registry missing the game's classes would let the loop pass having checked
  // none of them.
  EXPECT_TRUE(TypeRegistry::instance().find("AdsManager")) << "the game's classes are linked in";
}

}  // namespace
}  // namespace dc
