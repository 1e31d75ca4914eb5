/*
 * Builds an engine, opens the scene, looks up the level's stops if a level was asked for, then
 * draws, encodes and writes the picture. A stage that fails returns its own status before the
 * later ones start, so the output is written only from a fully encoded picture.
 */
#include "app/map_command.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "app/map_picture.h"
#include "career/level_stops.h"
#include "platform/core/file_io.h"
#include "platform/core/log.h"

namespace dc::cli {

namespace {

constexpr const char* kManagerClass = "CareerModeManager";
constexpr const char* kLevelsField = "Levels";

// The first component of class `info` (or derived) in the scene, active or not.
const Component* findComponent(const Scene& scene, const ClassInfo& info) {
  const Component* found = nullptr;
  for (const auto& root : scene.roots()) {
    // The walk over a root's objects cannot be stopped early, so the lambda ignores further
    // matches and the remaining roots are skipped here.
    if (!root || found) continue;
    root->forEach([&](GameObject& g) {
      for (const auto& c : g.components())
        if (!found && c->classInfo().isA(info)) found = c.get();
    });
  }
  return found;
}

// Career level `level`'s object (1-based): that element of the scene's
// career manager's `Levels`. Throws UsageError saying what is missing.
const GameObject& levelObject(const Scene& scene, int level) {
  // An unregistered class leaves `found` null, the same as a scene without one. Past that check
  // `manager` is known to be non-null.
  const ClassInfo* manager = TypeRegistry::instance().find(kManagerClass);
  const Component* found = manager ? findComponent(scene, *manager) : nullptr;
  if (!found) throw UsageError(fmt::format("--level {}: scene {} has no {}", level, scene.name(), kManagerClass));
  const std::string where =
      fmt::format("--level {}: {}.{} on {}", level, kManagerClass, kLevelsField, found->gameObject().path());
  const FieldInfo* field = manager->findField(kLevelsField);
  if (!field) throw UsageError(where + ": no such field");
  const Json levels = field->write(*found);
  // A value that is not an array counts as no entries.
  const std::size_t count = levels.is_array() ? levels.size() : 0;
  if (static_cast<std::size_t>(level) > count) throw UsageError(fmt::format("{}: it has {} entries", where, count));
  const Json& entry = levels[static_cast<std::size_t>(level - 1)];
  // `level` starts at 1 but messages give the array index: level 3 is reported as entry 2.
  if (!entry.is_string()) throw UsageError(fmt::format("{}: entry {} is empty", where, level - 1));
  const GameObject* g = scene.findPath(entry.get<std::string>());
  if (!g) throw UsageError(fmt::format("{}: entry {} names no object", where, level - 1));
  return *g;
}

}  // namespace

int runMap(const MapOptions& o, std::ostream& out, std::ostream& err) {
  // Building a scene may log; the picture is all this command gives.
  Log::setCapture(false);
  // Turns capture back on whichever return is taken.
  struct CaptureReset {
    ~CaptureReset() { Log::setCapture(true); }
  } captureReset;

  EngineConfig cfg;
  cfg.assetsDir = assetsDir();
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(cfg);
  } catch (const SceneError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kSceneFailed;
  }
  if (const int status = openScene(*engine, o.scene, err)) return status;
  const Scene& scene = *engine->activeScene();

  // Stays empty without a level, and the picture then has no route and no stop rows in its legend.
  std::vector<LevelStop> stops;
  if (o.level) {
    try {
      stops = levelStops(levelObject(scene, *o.level));
    } catch (const UsageError& e) {
      err << "dustcart: " << e.what() << "\n";
      return kBadInput;
    }
  }

  MapCanvas picture(o.size, o.size, map::kBackground);
  map::drawMap(picture, map::readScene(scene), stops);
  const std::vector<unsigned char> png = picture.encodePng();
  // An empty `why` means success; encoding and writing failures share the one report below.
  const std::string why =
      png.empty() ? "the picture could not be encoded"
                  : writeWholeFile(o.out, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!why.empty()) {
    err << "dustcart: --out " << o.out.string() << ": " << why << "\n";
    return kBadInput;
  }
  out << fmt::format("{}: {} {}, {} x {} pixels", o.out.string(), scene.buildIndex(), scene.name(), o.size, o.size);
  if (o.level) out << fmt::format(", level {} with {} stops", *o.level, stops.size());
  out << "\n";
  return kDone;
}

}  // namespace dc::cli
