// Bytes as a scene file: the loader must build the scene or refuse the file
// with a SceneError, whatever the bytes. Every game class is linked, so the
// file can name any of them and set any of their fields. A scene it builds
// then runs for a few frames in a fresh engine, so what the fields feed at run
// time (bodies, colliders and wheels into the physics world, the vehicle
// controllers, every game class's first updates) meets the same bytes. No
// value a file gives may leave a dynamic body in the physics world with a
// velocity or a position that is not a number or infinite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h"
#include "state/game_constants.h"

namespace {

// Half a second: some twenty fixed steps of every body and wheel, with the
// frame and the fixed step out of phase.
constexpr int kFrames = 15;
constexpr double kFrame = 1.0 / 30;

bool finite(const dc::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The state of every dynamic body in the physics world, as Bullet holds it.
bool finiteBody(const dc::Rigidbody& rb) {
  if (!rb.physicsId().valid() || rb.isKinematic()) return true;
  return finite(rb.velocity()) && finite(rb.angularVelocity()) && finite(rb.worldCenterOfMass());
}

void checkBodies(dc::Engine& engine) {
  engine.forEachObject([](dc::GameObject& go) {
    for (const dc::Rigidbody* rb : go.getComponents<dc::Rigidbody>())
      if (!finiteBody(*rb)) __builtin_trap();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = dc::fuzz::scratchDir() / "scene.json";
  dc::fuzz::writeFile(file, dc::fuzz::asText(data, size));
  dc::GameConstants::resetToInitialValues();
  dc::Engine engine(dc::fuzz::engineConfig());
  std::unique_ptr<dc::Scene> scene;
  try {
    scene = engine.loader().loadSceneFile(file, "Fuzz", 99);
  } catch (const dc::SceneError&) {
    return 0;
  }
  engine.runScene(std::move(scene));
  for (int i = 0; i < kFrames; ++i) {
    engine.step(kFrame);
    checkBodies(engine);
  }
  return 0;
}
