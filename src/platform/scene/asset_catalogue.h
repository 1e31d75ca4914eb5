#pragma once
// The asset catalogue (assets/assets.json): clips and textures by name.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dc {

// A triangle mesh for mesh colliders: x, y, z per vertex, three vertex
// indices per triangle (checked in range when the catalogue is read).
struct MeshAsset {
  std::vector<float> vertices;
  std::vector<int> triangles;
};

// Asset catalogue: named audio clips, animation clips (with lengths),
// textures and collision meshes.
struct AssetCatalogue {
  std::map<std::string, float, std::less<>> audio;                // name -> length (s)
  std::map<std::string, float, std::less<>> animation;            // name -> length (s)
  std::map<std::string, float, std::less<>> textures;             // name -> 0
  std::map<std::string, MeshAsset, std::less<>> meshes;           // name -> triangles
  static AssetCatalogue load(const std::filesystem::path& file);  // throws SceneError
  // Length of the asset of `kind` ("audio", "animation", "texture"; "mesh"
  // gives 0) named `name`, or nullopt when there is none.
  std::optional<float> find(std::string_view kind, std::string_view name) const;
};

}  // namespace dc
