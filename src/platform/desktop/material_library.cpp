/*
 * Maps texture names to a colour and a GL texture id. init fills the table in two passes, listed
 * names first and then looks, so that a look replaces the made-up entry of the same name. Entries
 * hold only ids; the textures themselves stay in white_ and images_, which must outlive every
 * Material handed out. Uploading needs a current GL context, so init must run after one exists.
 */
#include "platform/desktop/material_library.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdint>

#include "platform/desktop/image_file.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {
namespace {

// Expects tightly packed RGBA rows; at four bytes a pixel they meet GL's default row alignment for
// any width. The mipmaps are needed because the minifying filter reads them. Leaves no 2D texture
// bound.
GlTexture makeTexture(int width, int height, const unsigned char* rgba) {
  auto texture = GlTexture::create();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

bool loadImage(const std::filesystem::path& file, GlTexture& out, std::string& error) {
  ImageData image;
  // Images run top down; texture coordinates run bottom up.
  if (!readImageFile(file, true, image, error)) return false;
  out = makeTexture(image.width, image.height, image.rgba.data());
  return true;
}

}  // namespace

Vec4 MaterialLibrary::colourFromName(std::string_view name) noexcept {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // A hue from the name at a middling saturation and value.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.45f, v = 0.75f;
  // With h % 360 at 90, hue is 1.5, c 0.3375, x 0.16875 and m 0.4125, so the second case gives
  // (0.58125, 0.75, 0.4125).
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  Vec3 rgb = hue < 1   ? Vec3(c, x, 0)
             : hue < 2 ? Vec3(x, c, 0)
             : hue < 3 ? Vec3(0, c, x)
             : hue < 4 ? Vec3(0, x, c)
             : hue < 5 ? Vec3(x, 0, c)
                       : Vec3(c, 0, x);
  return Vec4(rgb + m, 1);
}

bool MaterialLibrary::init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir,
                           std::string& error) {
  byName_.clear();
  images_.clear();
  const unsigned char whitePixel[4] = {255, 255, 255, 255};
  white_ = makeTexture(1, 1, whitePixel);
  for (const auto& [name, length] : catalogue.textures) byName_[name] = {colourFromName(name), white_.id()};
  for (const auto& [name, look] : catalogue.textureLooks) {
    Material m{Vec4(look.color[0], look.color[1], look.color[2], look.color[3]), white_.id()};
    if (!look.image.empty()) {
      GlTexture image;
      std::string why;
      if (!loadImage(assetsDir / look.image, image, why)) {
        error = fmt::format("texture '{}': {}", name, why);
        return false;
      }
      // The id is copied out before the move hands the texture to images_.
      m.texture = image.id();
      images_.push_back(std::move(image));
    }
    byName_[name] = m;
  }
  return true;
}

Material MaterialLibrary::find(std::string_view name) const {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  return {colourFromName(name), white_.id()};
}

}  // namespace dc
