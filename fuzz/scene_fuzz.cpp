// Bytes as a scene file: the loader must build the scene or refuse the file
// with a SceneError, whatever the bytes. Every game class is linked, so the
// file can name any of them and set any of their fields.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

struct World {
  dc::Engine engine{dc::fuzz::engineConfig()};
  std::filesystem::path file = dc::fuzz::scratchDir() / "scene.json";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  dc::fuzz::writeFile(world.file, dc::fuzz::asText(data, size));
  const dc::SceneLoader loader(dc::fuzz::assetsDir(), &world.engine.assets());
  try {
    auto scene = loader.loadSceneFile(world.file, "Fuzz", 99);
  } catch (const dc::SceneError&) {
  }
  return 0;
}
