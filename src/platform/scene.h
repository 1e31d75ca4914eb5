#pragma once
// Scenes, the build list and the scene-file loader.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/registry.h"

namespace dc {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const noexcept { return name_; }
  int buildIndex() const noexcept { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const noexcept { return roots_; }

  GameObject* addRoot(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> removeRoot(GameObject* go);
  // An object by path "Root/Child/..." (or a root's name), active or not.
  GameObject* findPath(std::string_view path) const;

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

struct BuildEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

// A scene or prefab file that cannot be used: which file, where in it, why.
struct SceneError : std::runtime_error {
  SceneError(std::string file, std::string where, std::string why);
  std::string file, where, why;
};

// Asset catalogue: named audio clips, animation clips (with lengths) and textures.
struct AssetCatalogue {
  std::map<std::string, float, std::less<>> audio;                // name -> length (s)
  std::map<std::string, float, std::less<>> animation;            // name -> length (s)
  std::map<std::string, float, std::less<>> textures;             // name -> 0
  static AssetCatalogue load(const std::filesystem::path& file);  // throws SceneError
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

 private:
  struct Build;
  // Prefab files, read once each (throws SceneError).
  const Json& prefab(const std::filesystem::path& file) const;
  mutable std::map<std::string, Json, std::less<>> prefabs_;
  std::filesystem::path assetsDir_;
  const AssetCatalogue* assets_;
  std::vector<BuildEntry> build_;
};

}  // namespace dc
