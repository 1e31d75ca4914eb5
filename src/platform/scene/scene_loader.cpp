#include "platform/scene/scene_loader.h"

#include "platform/core/game_object.h"
#include "platform/core/json_document.h"
#include "platform/scene/json_file.h"
#include "platform/services/log.h"

namespace dc {

SceneError::SceneError(std::string f, std::string w, std::string y)
    : std::runtime_error(f + (w.empty() ? "" : ": at " + w) + ": " + y),
      file(std::move(f)),
      where(std::move(w)),
      why(std::move(y)) {}

// ---- loading -----------------------------------------------------------------

struct SceneLoader::Build : FieldContext {
  const SceneLoader& loader;
  std::string file;  // the file being read, for errors
  Scene* scene = nullptr;
  struct Deferred {
    std::string file, where, path;
    GameObject* from;            // the object holding the field
    GameObject* base;            // what absolute paths are relative to (prefab root), or null for the scene
    const Component* component;  // the field being set: reading it again drops this entry
    const FieldInfo* field;
    std::function<void(GameObject*)> set;
  };
  std::vector<Deferred> deferred;
  std::vector<Component*> created;
  std::string where;  // JSON path of the value being read
  GameObject* holder = nullptr;
  GameObject* base = nullptr;
  const Component* component = nullptr;
  const FieldInfo* field = nullptr;
  int prefabDepth = 0;

  explicit Build(const SceneLoader& l) : loader(l) {}

  void deferObject(const std::string& path, std::function<void(GameObject*)> set) override {
    deferred.push_back(Deferred{file, where, path, holder, base, component, field, std::move(set)});
  }
  std::optional<float> asset(std::string_view kind, std::string_view name) override {
    if (!loader.assets_) return std::nullopt;
    const auto& m = kind == "audio"       ? loader.assets_->audio
                    : kind == "animation" ? loader.assets_->animation
                                          : loader.assets_->textures;
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }

  [[noreturn]] void fail(const std::string& at, const std::string& why) const { throw SceneError(file, at, why); }

  static Vec3 vec3(const Json& j, const Build& b, const std::string& at) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      b.fail(at, "expected [x, y, z], got " + j.dump());
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  }

  void applyCommon(GameObject& go, const Json& j, const std::string& at) {
    static const char* known[] = {"name",  "tag",        "active",   "position", "rotation",
                                  "scale", "components", "children", "prefab",   "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
          std::end(known))
        fail(at + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().find('/') != std::string::npos)
        fail(at + "/name", "expected a name without '/'");
      go.setName(it->get<std::string>());
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) fail(at + "/tag", "expected a string");
      go.setTag(it->get<std::string>());
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) fail(at + "/active", "expected true or false");
      go.setActive(it->get<bool>());
    }
    if (auto it = j.find("position"); it != j.end()) go.setLocalPosition(vec3(*it, *this, at + "/position"));
    if (auto it = j.find("rotation"); it != j.end()) go.setLocalEulerAngles(vec3(*it, *this, at + "/rotation"));
    if (auto it = j.find("scale"); it != j.end()) go.setLocalScale(vec3(*it, *this, at + "/scale"));
  }

  void readFields(Component& c, const Json& fields, const std::string& at) {
    if (!fields.is_object()) fail(at, "expected an object of field values");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = c.classInfo().findField(it.key());
      if (!f) fail(at + "/" + it.key(), c.className() + " has no field \"" + it.key() + "\"");
      where = at + "/" + it.key();
      // A field read again (a prefab override) replaces its earlier value:
      // setters deferred by the first read may point into storage it freed.
      std::erase_if(deferred, [&](const Deferred& d) { return d.component == &c && d.field == f; });
      component = &c;
      field = f;
      try {
        f->read(c, *it, *this);
      } catch (const FieldError& e) {
        fail(where, e.what());
      }
    }
  }

  void addComponents(GameObject& go, const Json& list, const std::string& at) {
    if (!list.is_array()) fail(at, "expected an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      const std::string cat = at + "/" + std::to_string(i);
      if (!cj.is_object()) fail(cat, "expected a component object");
      auto t = cj.find("type");
      if (t == cj.end() || !t->is_string()) fail(cat + "/type", "expected the component's class name");
      const ClassInfo* info = TypeRegistry::instance().find(t->get<std::string>());
      if (!info) fail(cat + "/type", "unknown component class \"" + t->get<std::string>() + "\"");
      if (!info->factory) fail(cat + "/type", "class \"" + info->name + "\" cannot be created");
      for (auto k = cj.begin(); k != cj.end(); ++k)
        if (k.key() != "type" && k.key() != "enabled" && k.key() != "fields")
          fail(cat + "/" + k.key(), "unknown key \"" + k.key() + "\" (use \"fields\")");
      Component* c = go.addComponent(*info);
      if (auto e = cj.find("enabled"); e != cj.end()) {
        if (!e->is_boolean()) fail(cat + "/enabled", "expected true or false");
        c->setEnabled(e->get<bool>());
      }
      holder = &go;
      if (auto f = cj.find("fields"); f != cj.end()) readFields(*c, *f, cat + "/fields");
      created.push_back(c);
    }
  }

  std::unique_ptr<GameObject> object(const Json& j, const std::string& at) {
    if (!j.is_object()) fail(at, "expected an object");
    if (auto p = j.find("prefab"); p != j.end()) return prefab(j, *p, at);
    auto go = std::make_unique<GameObject>();
    fill(*go, j, at);
    return go;
  }

  void fill(GameObject& go, const Json& j, const std::string& at) {
    if (!j.is_object()) fail(at, "expected an object");
    if (j.contains("prefab")) fail(at + "/prefab", "a prefab's root cannot itself be a prefab instance");
    applyCommon(go, j, at);
    if (j.contains("overrides")) fail(at + "/overrides", "overrides belong to prefab instances");
    if (auto c = j.find("components"); c != j.end()) addComponents(go, *c, at + "/components");
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) fail(at + "/children", "expected an array of objects");
      for (std::size_t i = 0; i < ch->size(); ++i)
        go.attachChild(object((*ch)[i], at + "/children/" + std::to_string(i)));
    }
  }

  std::unique_ptr<GameObject> prefab(const Json& j, const Json& name, const std::string& at) {
    if (!name.is_string()) fail(at + "/prefab", "expected a prefab name");
    if (prefabDepth > 8) fail(at + "/prefab", "prefabs nested too deep (a prefab that contains itself?)");
    const std::string pname = name.get<std::string>();
    if (pname.empty() || pname.find_first_of("/\\") != std::string::npos || pname.front() == '.')
      fail(at + "/prefab", "bad prefab name \"" + pname + "\"");
    const auto pfile = loader.assetsDir_ / "prefabs" / (pname + ".json");
    const std::string outerFile = file;
    GameObject* outerBase = base;
    const Json* cached = nullptr;
    try {
      cached = &loader.prefab(pfile);
    } catch (const SceneError& e) {
      fail(at + "/prefab", "prefab \"" + pname + "\": " + e.what());
    }
    const Json& pj = *cached;
    file = pfile.string();
    ++prefabDepth;
    // The prefab's own tree; its absolute references are relative to its root.
    auto root = std::make_unique<GameObject>();
    base = root.get();
    fill(*root, pj, "");
    --prefabDepth;
    file = outerFile;
    base = outerBase;
    Json top = j;
    top.erase("prefab");
    Json overrides = top.contains("overrides") ? top["overrides"] : Json::array();
    top.erase("overrides");
    if (top.contains("components") || top.contains("children"))
      fail(at, "a prefab instance takes overrides, not components or children");
    applyCommon(*root, top, at);
    if (!overrides.is_array()) fail(at + "/overrides", "expected an array of overrides");
    for (std::size_t i = 0; i < overrides.size(); ++i)
      override(*root, overrides[i], at + "/overrides/" + std::to_string(i));
    return root;
  }

  void override(GameObject& root, const Json& o, const std::string& at) {
    if (!o.is_object()) fail(at, "expected an override object");
    const auto pathIt = o.find("path");
    if (pathIt != o.end() && !pathIt->is_string())
      fail(at + "/path", "expected an object path, got " + jsonExcerpt(*pathIt));
    const std::string path = pathIt == o.end() ? std::string() : pathIt->get<std::string>();
    GameObject* target = path.empty() ? &root : root.findChild(path);
    if (!target) fail(at + "/path", "the prefab has no object \"" + path + "\"");
    for (auto k = o.begin(); k != o.end(); ++k)
      if (k.key() != "path" && k.key() != "active" && k.key() != "component" && k.key() != "fields" &&
          k.key() != "position" && k.key() != "rotation" && k.key() != "scale" && k.key() != "tag")
        fail(at + "/" + k.key(), "unknown key \"" + k.key() + "\"");
    Json common = Json::object();
    for (const char* k : {"active", "position", "rotation", "scale", "tag"})
      if (o.contains(k)) common[k] = o[k];
    applyCommon(*target, common, at);
    if (o.contains("fields")) {
      auto cn = o.find("component");
      if (cn == o.end() || !cn->is_string()) fail(at + "/component", "name the component whose fields change");
      const ClassInfo* info = TypeRegistry::instance().find(cn->get<std::string>());
      Component* c = info ? target->getComponent(*info) : nullptr;
      if (!c) fail(at + "/component", "\"" + path + "\" has no component \"" + cn->get<std::string>() + "\"");
      holder = target;
      readFields(*c, o["fields"], at + "/fields");
    }
  }

  GameObject* resolve(const Deferred& d) const {
    std::string_view p = d.path;
    if (p == "." || p.starts_with("./") || p.starts_with("../")) {
      GameObject* at = d.from;
      bool aboveRoots = false;  // climbed past a root: the rest is a root-level path
      while (p.starts_with("../") || p == "..") {
        if (!at || aboveRoots) return nullptr;
        if (at == d.base || !at->parent()) {
          aboveRoots = true;
        } else {
          at = at->parent();
        }
        p.remove_prefix(p.size() >= 3 ? 3 : 2);
      }
      if (p.starts_with("./")) p.remove_prefix(2);
      if (aboveRoots) {
        if (p.empty() || p == ".") return nullptr;
        if (d.base) return p == d.base->name() ? d.base : d.base->findChild(p);
        return scene->findPath(p);
      }
      if (p == "." || p.empty()) return at;
      return at ? at->findChild(p) : nullptr;
    }
    if (d.base) {
      if (p == d.base->name()) return d.base;
      return d.base->findChild(p);
    }
    return scene->findPath(p);
  }
};

const Json& SceneLoader::prefab(const std::filesystem::path& file) const {
  const std::string key = file.string();
  auto it = prefabs_.find(key);
  if (it == prefabs_.end()) it = prefabs_.emplace(key, readJsonFile(file)).first;
  return it->second;
}

SceneLoader::SceneLoader(std::filesystem::path assetsDir, const AssetCatalogue* assets)
    : assetsDir_(std::move(assetsDir)), assets_(assets) {}

void SceneLoader::loadBuildList() {
  const auto file = assetsDir_ / "scenes" / "build.json";
  const Json j = readJsonFile(file);
  auto scenes = j.is_object() ? j.find("scenes") : j.end();
  if (!j.is_object() || scenes == j.end() || !scenes->is_array())
    throw SceneError(file.string(), "/scenes", "expected an array of {\"index\", \"name\", \"file\"}");
  build_.clear();
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const Json& s = (*scenes)[i];
    const std::string at = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      throw SceneError(file.string(), at, "expected {\"name\": ..., \"file\": ...}");
    BuildEntry e;
    e.index = static_cast<int>(i);
    e.name = s["name"].get<std::string>();
    const std::string f = s["file"].get<std::string>();
    if (f.find("..") != std::string::npos || f.empty() || f.front() == '/')
      throw SceneError(file.string(), at + "/file", "scene files live in the scenes folder");
    e.file = assetsDir_ / "scenes" / f;
    build_.push_back(std::move(e));
  }
}

const BuildEntry* SceneLoader::entry(int index) const {
  for (const auto& e : build_)
    if (e.index == index) return &e;
  return nullptr;
}

const BuildEntry* SceneLoader::entry(std::string_view name) const {
  for (const auto& e : build_)
    if (e.name == name) return &e;
  return nullptr;
}

std::unique_ptr<Scene> SceneLoader::loadScene(const BuildEntry& e) const {
  return loadSceneFile(e.file, e.name, e.index);
}

std::unique_ptr<Scene> SceneLoader::loadSceneFile(const std::filesystem::path& file, std::string name,
                                                  int index) const {
  const Json j = readJsonFile(file);
  auto scene = std::make_unique<Scene>(std::move(name), index);
  Build b(*this);
  b.file = file.string();
  b.scene = scene.get();
  if (!j.is_object()) b.fail("/", "expected an object with \"objects\"");
  auto objs = j.find("objects");
  if (objs == j.end() || !objs->is_array()) b.fail("/objects", "expected an array of objects");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment") b.fail("/" + it.key(), "unknown key \"" + it.key() + "\"");
  for (std::size_t i = 0; i < objs->size(); ++i) scene->addRoot(b.object((*objs)[i], "/objects/" + std::to_string(i)));
  for (const auto& d : b.deferred) {
    GameObject* go = b.resolve(d);
    if (!go) throw SceneError(d.file, d.where, "no object at path \"" + d.path + "\"");
    d.set(go);
  }
  if (onComponentCreated)
    for (Component* c : b.created) onComponentCreated(*c);
  return scene;
}

}  // namespace dc
