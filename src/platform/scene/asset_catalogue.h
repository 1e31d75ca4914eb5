#pragma once
// The asset catalogue (assets/assets.json): clips and textures by name.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dc {

// Asset catalogue: named audio clips, animation clips (with lengths) and textures.
struct AssetCatalogue {
  std::map<std::string, float, std::less<>> audio;                // name -> length (s)
  std::map<std::string, float, std::less<>> animation;            // name -> length (s)
  std::map<std::string, float, std::less<>> textures;             // name -> 0
  static AssetCatalogue load(const std::filesystem::path& file);  // throws SceneError
  // Length of the asset of `kind` ("audio", "animation", "texture") named
  // `name`, or nullopt when there is none.
  std::optional<float> find(std::string_view kind, std::string_view name) const;
};

}  // namespace dc
