#pragma once
// How each texture of the asset catalogue looks in the window: its colour
// and, when it has an image file, a GL texture of it. A texture with no look
// of its own (listed by name only, or not listed) gets a colour made from
// its name, so different textures still show different colours.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"

namespace dc {

struct AssetCatalogue;

struct Material {
  Vec4 colour{1};
  GLuint texture = 0;  // the white texture for a material without an image
};

class MaterialLibrary {
 public:
  // Loads every image the catalogue names (relative to `assetsDir`). False
  // with `error` naming the texture and file that failed.
  bool init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error);
  // The look of a texture by name; names unknown here get a made-up colour.
  Material find(std::string_view name) const;
  GLuint white() const noexcept { return white_.id(); }

  // The colour a texture without a look of its own is drawn in.
  static Vec4 colourFromName(std::string_view name) noexcept;

 private:
  std::map<std::string, Material, std::less<>> byName_;
  std::vector<GlTexture> images_;
  GlTexture white_;
};

}  // namespace dc
