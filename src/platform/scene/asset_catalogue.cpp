#include "platform/scene/asset_catalogue.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_document.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace dc {

namespace {

using Section = std::map<std::string, float, std::less<>>;

// A section is a list of names or an object of name: length in seconds.
void readSection(const Json& j, const std::string& key, Section& out, const std::string& file) {
  auto it = j.find(key);
  if (it == j.end()) return;
  const std::string at = "/" + key;
  if (it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) throw SceneError(file, at + "/" + std::to_string(i), "expected a name");
      out[(*it)[i].get<std::string>()] = 0;
    }
    return;
  }
  if (!it->is_object()) throw SceneError(file, at, "expected an object of name: seconds");
  for (auto e = it->begin(); e != it->end(); ++e) {
    const double seconds = e->is_number() ? e->get<double>() : -1;
    if (!(seconds >= 0 && seconds <= double{std::numeric_limits<float>::max()}))
      throw SceneError(file, at + "/" + (e.key().size() > 40 ? e.key().substr(0, 40) + "..." : e.key()),
                       "expected a length in seconds, got " + jsonExcerpt(*e));
    out[e.key()] = static_cast<float>(seconds);
  }
}

}  // namespace

AssetCatalogue AssetCatalogue::load(const std::filesystem::path& file) {
  AssetCatalogue a;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return a;
  const std::string name = file.string();
  try {
    const Json j = readJsonFile(file);
    if (!j.is_object()) throw SceneError(name, "/", "expected an object");
    readSection(j, "audio", a.audio, name);
    readSection(j, "animation", a.animation, name);
    readSection(j, "textures", a.textures, name);
  } catch (const Json::exception& e) {
    throw SceneError(name, "", std::string("unusable JSON: ") + e.what());
  }
  return a;
}

std::optional<float> AssetCatalogue::find(std::string_view kind, std::string_view name) const {
  const auto& m = kind == "audio" ? audio : kind == "animation" ? animation : textures;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace dc
