#include "platform/scene/asset_catalogue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/json_document.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace dc {

namespace {

using Section = std::map<std::string, float, std::less<>>;

// The catalogue's file and the folder its paths are relative to.
struct Source {
  std::string file;
  std::filesystem::path root;

  // Refuses the file an entry names (`kind` and `name`, at JSON path `at`)
  // when it lies outside the assets folder.
  void checkPath(const std::string& at, std::string_view kind, std::string_view name, std::string_view relative) const {
    if (std::string why = assetPathError(root, relative); !why.empty())
      throw SceneError(file, at, std::string(kind) + " " + quotedExcerpt(name) + ": " + why);
  }
};

// Long keys are cut so that a message stays readable: a 45-byte key gives a slash, its first 40
// bytes and "...".
std::string keyStep(const std::string& key) {
  std::string out = "/";
  out.append(key, 0, 40);
  if (key.size() > 40) out += "...";
  return out;
}

// "meshes": {"name": {"vertices": [x, y, z, ...], "triangles": [i, j, k, ...]}}
void readMeshes(const Json& j, std::map<std::string, MeshAsset, std::less<>>& out, const Source& src) {
  const std::string& file = src.file;
  auto it = j.find("meshes");
  if (it == j.end()) return;
  if (!it->is_object()) throw SceneError(file, "/meshes", "expected an object of name: mesh");
  for (auto e = it->begin(); e != it->end(); ++e) {
    const std::string at = "/meshes" + keyStep(e.key());
    if (!e->is_object()) throw SceneError(file, at, "expected {\"vertices\": [...], \"triangles\": [...]}");
    for (auto k = e->begin(); k != e->end(); ++k)
      if (k.key() != "vertices" && k.key() != "triangles" && k.key() != "file")
        throw SceneError(file, at + keyStep(k.key()), "unknown key " + quotedExcerpt(k.key()));
    MeshAsset m;
    if (auto f = e->find("file"); f != e->end()) {
      if (!f->is_string() || f->get<std::string>().empty())
        throw SceneError(file, at + "/file", "expected the name of an .obj file, got " + jsonExcerpt(*f));
      if (e->contains("vertices") || e->contains("triangles"))
        throw SceneError(file, at, "a mesh has a file or vertices and triangles, not both");
      m.file = f->get<std::string>();
      src.checkPath(at + "/file", "mesh", e.key(), m.file);
      out[e.key()] = std::move(m);
      continue;
    }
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

// {"name": "asphalt", "color": [r, g, b] or [r, g, b, a], "image": "file.png"}
void readTextureLook(const Json& entry, const std::string& at, AssetCatalogue& a, const Source& src) {
  const std::string& file = src.file;
  TextureLook look;
  std::string name;
  for (auto k = entry.begin(); k != entry.end(); ++k) {
    const std::string here = at + keyStep(k.key());
    if (k.key() == "name") {
      if (!k->is_string() || k->get<std::string>().empty()) throw SceneError(file, here, "expected a name");
      name = k->get<std::string>();
    } else if (k.key() == "color") {
      if (!k->is_array() || (k->size() != 3 && k->size() != 4))
        throw SceneError(file, here, "expected [r, g, b] or [r, g, b, a], got " + jsonExcerpt(*k));
      for (std::size_t i = 0; i < k->size(); ++i) {
        const Json& c = (*k)[i];
        const double v = c.is_number() ? c.get<double>() : -1;
        if (!(v >= 0 && v <= 1))
          throw SceneError(file, here + "/" + std::to_string(i), "expected a value from 0 to 1, got " + jsonExcerpt(c));
        look.color[i] = static_cast<float>(v);
      }
    } else if (k.key() == "image") {
      if (!k->is_string() || k->get<std::string>().empty())
        throw SceneError(file, here, "expected the name of an image file, got " + jsonExcerpt(*k));
      look.image = k->get<std::string>();
    } else {
      throw SceneError(file, here, "unknown key " + quotedExcerpt(k.key()));
    }
  }
  if (name.empty()) throw SceneError(file, at, "expected {\"name\": ..., \"color\": [r, g, b], \"image\": ...}");
  if (!look.image.empty()) src.checkPath(at + "/image", "texture", name, look.image);
  a.textures[name] = 0;
  a.textureLooks[name] = std::move(look);
}

// Textures: a list of names, or of {"name", "color", "image"}, or an object
// of name: 0.
void readTextures(const Json& j, AssetCatalogue& a, const Source& src);

// A section is a list of names or an object of name: length in seconds.
// The names of a section whose entries have sound files (audio) become
// paths, checked like any other.
void readSection(const Json& j, const std::string& key, Section& out, const Source& src, bool soundFiles = false) {
  const std::string& file = src.file;
  auto it = j.find(key);
  if (it == j.end()) return;
  const std::string at = "/" + key;
  const auto add = [&](const std::string& name, const std::string& here, float seconds) {
    if (soundFiles) src.checkPath(here, "clip", name, AssetCatalogue::soundFile(name));
    out[name] = seconds;
  };
  if (it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string here = at + "/" + std::to_string(i);
      if (!(*it)[i].is_string()) throw SceneError(file, here, "expected a name");
      add((*it)[i].get<std::string>(), here, 0);
    }
    return;
  }
  if (!it->is_object()) throw SceneError(file, at, "expected an object of name: seconds");
  for (auto e = it->begin(); e != it->end(); ++e) {
    const double seconds = e->is_number() ? e->get<double>() : -1;
    if (!(seconds >= 0 && seconds <= double{std::numeric_limits<float>::max()}))
      throw SceneError(file, at + keyStep(e.key()), "expected a length in seconds, got " + jsonExcerpt(*e));
    add(e.key(), at + keyStep(e.key()), static_cast<float>(seconds));
  }
}

void readTextures(const Json& j, AssetCatalogue& a, const Source& src) {
  const std::string& file = src.file;
  auto it = j.find("textures");
  if (it != j.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const Json& e = (*it)[i];
      const std::string at = "/textures/" + std::to_string(i);
      if (e.is_object())
        readTextureLook(e, at, a, src);
      else if (e.is_string())
        a.textures[e.get<std::string>()] = 0;
      else
        throw SceneError(file, at, "expected a name");
    }
    return;
  }
  readSection(j, "textures", a.textures, src);
}

}  // namespace

AssetCatalogue AssetCatalogue::load(const std::filesystem::path& file) {
  AssetCatalogue a;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return a;
  const std::string name = file.string();
  const Source src{name, file.parent_path()};
  try {
    const Json j = readJsonFile(file);
    if (!j.is_object()) throw SceneError(name, "/", "expected an object");
    readSection(j, "audio", a.audio, src, true);
    readSection(j, "animation", a.animation, src);
    readTextures(j, a, src);
    readMeshes(j, a.meshes, src);
  } catch (const Json::exception& e) {
    throw SceneError(name, "", std::string("unusable JSON: ") + e.what());
  }
  return a;
}

std::string AssetCatalogue::soundFile(std::string_view clip) { return "audio/" + std::string(clip) + ".wav"; }

// For meshes the 0 only says that the name exists. A kind other than the two mesh kinds, "audio"
// and "animation" is looked up among the textures. The maps compare with std::less<>, so a
// string_view is looked up without building a string.
std::optional<float> AssetCatalogue::find(std::string_view kind, std::string_view name) const {
  if (kind == "mesh" || kind == "mesh file") {
    auto it = meshes.find(name);
    if (it == meshes.end() || (kind == "mesh file" && it->second.file.empty())) return std::nullopt;
    return 0;
  }
  const auto& m = kind == "audio" ? audio : kind == "animation" ? animation : textures;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace dc
