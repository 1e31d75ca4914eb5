// Bytes as a prefab file, instantiated twice by a small scene (once as it is,
// once with overrides): the loader must build the scene or refuse it with a
// SceneError. The real prefabs sit beside it, so the bytes can nest them.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = R"({"objects": [
  {"prefab": "Fuzz"},
  {"prefab": "Fuzz", "name": "Second", "active": false, "position": [1, 2, 3],
   "overrides": [{"path": "", "tag": "Player", "scale": [2, 2, 2]}]},
  {"name": "Holder", "children": [{"prefab": "Fuzz", "name": "Nested"}]}
]})";

struct World {
  dc::Engine engine{dc::fuzz::engineConfig()};
  fs::path assets = dc::fuzz::scratchDir() / "assets";
  fs::path scene = assets / "scenes" / "fuzz.json";
  fs::path prefab = assets / "prefabs" / "Fuzz.json";

  World() {
    fs::create_directories(assets / "scenes");
    fs::copy(dc::fuzz::assetsDir() / "prefabs", assets / "prefabs", fs::copy_options::recursive);
    dc::fuzz::writeFile(scene, kScene);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  dc::fuzz::writeFile(world.prefab, dc::fuzz::asText(data, size));
  const dc::SceneLoader loader(world.assets, &world.engine.assets());  // fresh: prefabs are cached per loader
  try {
    auto scene = loader.loadSceneFile(world.scene, "Fuzz", 99);
  } catch (const dc::SceneError&) {
  }
  return 0;
}
