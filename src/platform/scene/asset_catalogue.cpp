#include "platform/scene/asset_catalogue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_document.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace dc {

namespace {

using Section = std::map<std::string, float, std::less<>>;

std::string keyStep(const std::string& key) {
  std::string out = "/";
  out.append(key, 0, 40);
  if (key.size() > 40) out += "...";
  return out;
}

// "meshes": {"name": {"vertices": [x, y, z, ...], "triangles": [i, j, k, ...]}}
void readMeshes(const Json& j, std::map<std::string, MeshAsset, std::less<>>& out, const std::string& file) {
  auto it = j.find("meshes");
  if (it == j.end()) return;
  if (!it->is_object()) throw SceneError(file, "/meshes", "expected an object of name: mesh");
  for (auto e = it->begin(); e != it->end(); ++e) {
    const std::string at = "/meshes" + keyStep(e.key());
    if (!e->is_object()) throw SceneError(file, at, "expected {\"vertices\": [...], \"triangles\": [...]}");
    for (auto k = e->begin(); k != e->end(); ++k)
      if (k.key() != "vertices" && k.key() != "triangles")
        throw SceneError(file, at + keyStep(k.key()), "unknown key " + quotedExcerpt(k.key()));
    MeshAsset m;
    auto v = e->find("vertices");
    if (v == e->end() || !v->is_array() || v->size() % 3 != 0)
      throw SceneError(file, at + "/vertices", "expected x, y, z for each vertex");
    for (std::size_t i = 0; i < v->size(); ++i) {
      const Json& x = (*v)[i];
      const double d = x.is_number() ? x.get<double>() : std::numeric_limits<double>::quiet_NaN();
      if (!(std::abs(d) <= double{std::numeric_limits<float>::max()}))
        throw SceneError(file, at + "/vertices/" + std::to_string(i), "expected a coordinate, got " + jsonExcerpt(x));
      m.vertices.push_back(static_cast<float>(d));
    }
    auto t = e->find("triangles");
    if (t == e->end() || !t->is_array() || t->size() % 3 != 0)
      throw SceneError(file, at + "/triangles", "expected three vertex indices for each triangle");
    const std::size_t count = m.vertices.size() / 3;
    for (std::size_t i = 0; i < t->size(); ++i) {
      const Json& x = (*t)[i];
      if (!x.is_number_integer() || x.get<long long>() < 0 ||
          static_cast<unsigned long long>(x.get<long long>()) >= count)
        throw SceneError(file, at + "/triangles/" + std::to_string(i),
                         "expected a vertex index below " + std::to_string(count) + ", got " + jsonExcerpt(x));
      m.triangles.push_back(static_cast<int>(x.get<long long>()));
    }
    out[e.key()] = std::move(m);
  }
}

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
    readMeshes(j, a.meshes, name);
  } catch (const Json::exception& e) {
    throw SceneError(name, "", std::string("unusable JSON: ") + e.what());
  }
  return a;
}

std::optional<float> AssetCatalogue::find(std::string_view kind, std::string_view name) const {
  if (kind == "mesh") return meshes.find(name) != meshes.end() ? std::optional<float>(0) : std::nullopt;
  const auto& m = kind == "audio" ? audio : kind == "animation" ? animation : textures;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace dc
