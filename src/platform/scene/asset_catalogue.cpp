#include "platform/scene/asset_catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace dc {

AssetCatalogue AssetCatalogue::load(const std::filesystem::path& file) {
  AssetCatalogue a;
  if (!std::filesystem::exists(file)) return a;
  const Json j = readJsonFile(file);
  if (!j.is_object()) throw SceneError(file.string(), "/", "expected an object");
  auto section = [&](const char* key, std::map<std::string, float, std::less<>>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_array()) {
      for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string())
          throw SceneError(file.string(), std::string("/") + key + "/" + std::to_string(i), "expected a name");
        out[(*it)[i].get<std::string>()] = 0;
      }
      return;
    }
    if (!it->is_object())
      throw SceneError(file.string(), std::string("/") + key, "expected an object of name: seconds");
    for (auto e = it->begin(); e != it->end(); ++e) {
      if (!e->is_number() || e->get<double>() < 0)
        throw SceneError(file.string(), std::string("/") + key + "/" + e.key(), "expected a length in seconds");
      out[e.key()] = e->get<float>();
    }
  };
  section("audio", a.audio);
  section("animation", a.animation);
  section("textures", a.textures);
  return a;
}

std::optional<float> AssetCatalogue::find(std::string_view kind, std::string_view name) const {
  const auto& m = kind == "audio" ? audio : kind == "animation" ? animation : textures;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace dc
