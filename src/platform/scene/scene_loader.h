#pragma once
// The build list and the scene-file loader.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/scene/scene_error.h"

namespace dc {

class Component;

// A field value the files gave a component, as the loader read it: the last
// value of each field, after references resolve (for checks over scenes).
struct LoadedField {
  Component& component;
  const FieldInfo& field;
  const Json& value;       // the value in the file
  std::string_view where;  // as SceneError::where puts it
};

struct BuildEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

// Reads scene files and prefabs into trees of objects that are not yet in the
// world: no hook has run. A broken file is refused as a whole.
class SceneLoader {
 public:
  SceneLoader(std::filesystem::path assetsDir, const AssetCatalogue* assets);

  const std::vector<BuildEntry>& buildList() const noexcept { return build_; }
  const BuildEntry* entry(int index) const;
  const BuildEntry* entry(std::string_view name) const;
  void loadBuildList();  // assets/scenes/build.json; throws SceneError

  std::unique_ptr<Scene> loadScene(const BuildEntry& e) const;  // throws SceneError
  std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string name, int index) const;

  // Called for every component the loader creates, after its scene fields
  // and before its first hook (the command line's `--set`).
  std::function<void(Component&)> onComponentCreated;
  // Called for every field a file set, once the scene is built; the
  // arguments last for the call only. Costs nothing when unset.
  std::function<void(const LoadedField&)> onFieldLoaded;

 private:
  struct Build;
  std::unique_ptr<Scene> build(const std::filesystem::path& file, std::string name, int index) const;
  // Prefab `name`'s file (prefabs/<name>.json), read once (throws SceneError).
  const Json& prefab(const std::string& name) const;
  mutable std::map<std::string, Json, std::less<>> prefabs_;
  std::filesystem::path assetsDir_;
  const AssetCatalogue* assets_;
  std::vector<BuildEntry> build_;
};

}  // namespace dc
