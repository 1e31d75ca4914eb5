#pragma once
// The asset catalogue (assets/assets.json): clips and textures by name. Every
// file an entry names lies inside the catalogue's folder, `..` and symbolic
// links resolved: one that leads out is refused when the catalogue is read.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dc {

// A triangle mesh for mesh colliders and renderers: x, y, z per vertex,
// three vertex indices per triangle (checked in range when the catalogue is
// read). A mesh may name an .obj file instead (relative to the catalogue's
// folder): only the window's renderer reads it, colliders see no triangles.
struct MeshAsset {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::string file;
};

// How a texture looks in the window: its colour (RGBA, 0..1) and, when it
// has one, its image file relative to the catalogue's folder. A texture
// listed by name alone has no look of its own.
struct TextureLook {
  std::array<float, 4> color{1, 1, 1, 1};
  std::string image;
};

// Asset catalogue: named audio clips, animation clips (with lengths),
// textures and collision meshes.
struct AssetCatalogue {
  std::map<std::string, float, std::less<>> audio;                // name -> length (s)
  std::map<std::string, float, std::less<>> animation;            // name -> length (s)
  std::map<std::string, float, std::less<>> textures;             // name -> 0
  std::map<std::string, MeshAsset, std::less<>> meshes;           // name -> triangles
  std::map<std::string, TextureLook, std::less<>> textureLooks;   // the textures listed with a colour or image
  static AssetCatalogue load(const std::filesystem::path& file);  // throws SceneError
  // The sound file of audio clip `clip`, relative to the catalogue's folder
  // (audio/<clip>.wav): the file goes by the clip's name.
  static std::string soundFile(std::string_view clip);
  // Length of the asset of `kind` ("audio", "animation", "texture"; "mesh"
  // gives 0, "mesh file" 0 only for a mesh read from an .obj file) named
  // `name`, or nullopt when there is none.
  std::optional<float> find(std::string_view kind, std::string_view name) const;
};

}  // namespace dc
