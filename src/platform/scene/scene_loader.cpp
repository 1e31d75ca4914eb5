#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/json_document.h"
#include "platform/core/registration.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/json_file.h"

namespace dc {

SceneError::SceneError(std::string f, std::string w, std::string y)
    : std::runtime_error(f + (w.empty() ? "" : ": at " + w) + ": " + y),
      file(std::move(f)),
      where(std::move(w)),
      why(std::move(y)) {}

namespace {

// Bounds on what one scene load may build, so that a hostile file fails with
// a message instead of exhausting the stack or memory.
constexpr std::size_t kMaxPrefabDepth = 16;  // prefabs inside prefabs, bases included
constexpr int kMaxObjectDepth = 128;         // objects inside objects, across prefab files
constexpr std::size_t kMaxObjects = 1 << 16;
constexpr std::size_t kMaxPrefabName = 100;

using Keys = std::span<const std::string_view>;
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                            "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"name",     "tag",      "layer", "active",
                                              "position", "rotation", "scale", "overrides"};
constexpr std::string_view kOverrideKeys[] = {"path",     "active", "component", "fields", "position",
                                              "rotation", "scale",  "tag",       "layer"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

// A name or key from a file, quoted and cut short for a message.

// One step of a JSON path: an object key ('~' and '/' escaped, cut short) or an index.
std::string step(std::string_view key) {
  constexpr std::size_t kMaxKey = 60;
  std::string out = "/";
  for (const char c : key.substr(0, kMaxKey)) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  if (key.size() > kMaxKey) out += "...";
  return out;
}
std::string step(std::size_t index) { return "/" + std::to_string(index); }

bool isKnown(std::string_view key, Keys keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

bool isPlainName(std::string_view n) {
  return !n.empty() && n.find_first_of("/\\") == std::string_view::npos && n.front() != '.';
}

}  // namespace

// ---- loading -----------------------------------------------------------------

struct SceneLoader::Build : FieldContext {
  const SceneLoader& loader;
  std::string file;  // the scene file, which every error names
  Scene* scene = nullptr;

  // Where the file being read was reached from: empty in the scene file, else
  // the chain of instances and bases, "/objects/2/prefab -> prefabs/Truck.json".
  std::string chain;
  std::vector<std::string> prefabStack;  // prefabs being built, outermost first
  GameObject* base = nullptr;            // prefab root absolute paths are relative to; null in the scene
  std::string baseName;                  // that root's name as its file gave it
  int objectDepth = 0;
  std::size_t objectCount = 0;

  struct Deferred {
    std::string where, path;
    GameObject* from;            // the object holding the field
    GameObject* base;            // what absolute paths are relative to (prefab root), or null for the scene
    std::string baseName;        // the prefab root's name when the field was read
    const Component* component;  // the field being set: reading it again drops this entry
    const FieldInfo* field;
    std::function<void(GameObject*)> set;
  };
  std::vector<Deferred> deferred;
  std::vector<Component*> created;
  std::vector<std::string> createdAt;  // where each created component is in its file
  struct FieldRecord {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    std::string where;
  };
  std::vector<FieldRecord> fieldsRead;  // kept only for onFieldLoaded

  std::string where;  // JSON path of the field value being read, in the current file
  GameObject* holder = nullptr;
  const Component* component = nullptr;
  const FieldInfo* field = nullptr;

  explicit Build(const SceneLoader& l) : loader(l) {}

  void deferObject(const std::string& path, std::function<void(GameObject*)> set) override {
    deferred.push_back(Deferred{location(where), path, holder, base, baseName, component, field, std::move(set)});
  }
  std::optional<float> asset(std::string_view kind, std::string_view name) override {
    return loader.assets_ ? loader.assets_->find(kind, name) : std::nullopt;
  }

  // A JSON path in the current file as an error reports it: behind the chain
  // of prefabs that led here.
  std::string location(const std::string& at) const {
    if (chain.empty()) return at;
    return at.empty() ? chain : chain + ":" + at;
  }
  [[noreturn]] void fail(const std::string& at, const std::string& why) const {
    throw SceneError(file, location(at), why);
  }

  void checkKeys(const Json& j, Keys allowed, const std::string& at) const {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!isKnown(it.key(), allowed)) fail(at + step(it.key()), "unknown key " + quotedExcerpt(it.key()));
  }

  Vec3 vec3(const Json& j, const std::string& at) const {
    Vec3 v;
    try {
      ValueOnlyContext none;
      Codec<Vec3>::read(v, j, none);
    } catch (const FieldError& e) {
      fail(at, e.what());
    }
    return v;
  }

  // Name, tag, active flag and transform, where present (keys already checked).
  void applyCommon(GameObject& go, const Json& j, const std::string& at) {
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || !isPlainName(it->get_ref<const std::string&>()))
        fail(at + "/name", "expected a name without '/'");
      go.setName(it->get<std::string>());
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) fail(at + "/tag", "expected a string");
      go.setTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
        fail(at + "/layer", "expected a layer from 0 to 31, got " + jsonExcerpt(*it));
      go.setLayer(it->get<int>());
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) fail(at + "/active", "expected true or false");
      go.setActive(it->get<bool>());
    }
    if (auto it = j.find("position"); it != j.end()) go.setLocalPosition(vec3(*it, at + "/position"));
    if (auto it = j.find("rotation"); it != j.end()) go.setLocalEulerAngles(vec3(*it, at + "/rotation"));
    if (auto it = j.find("scale"); it != j.end()) go.setLocalScale(vec3(*it, at + "/scale"));
  }

  void readFields(Component& c, const Json& fields, const std::string& at) {
    if (!fields.is_object()) fail(at, "expected an object of field values");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = c.classInfo().findField(it.key());
      if (!f) fail(at + step(it.key()), c.className() + " has no field " + quotedExcerpt(it.key()));
      where = at + step(it.key());
      // A field read again (a prefab override) replaces its earlier value:
      // setters deferred by the first read may point into storage it freed.
      auto same = [&](const auto& d) { return d.component == &c && d.field == f; };
      std::erase_if(deferred, same);
      component = &c;
      field = f;
      try {
        f->read(c, *it, *this);
      } catch (const FieldError& e) {
        fail(where, e.what());
      } catch (const Json::exception& e) {
        fail(where, std::string("unusable value: ") + e.what());
      }
      if (loader.onFieldLoaded) {
        std::erase_if(fieldsRead, same);
        fieldsRead.push_back(FieldRecord{&c, f, &*it, location(where)});
      }
    }
  }

  void addComponents(GameObject& go, const Json& list, const std::string& at) {
    if (!list.is_array()) fail(at, "expected an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      const std::string cat = at + step(i);
      if (!cj.is_object()) fail(cat, "expected a component object");
      auto t = cj.find("type");
      if (t == cj.end() || !t->is_string()) fail(cat + "/type", "expected the component's class name");
      const std::string& type = t->get_ref<const std::string&>();
      const ClassInfo* info = TypeRegistry::instance().find(type);
      if (!info) fail(cat + "/type", "unknown component class " + quotedExcerpt(type));
      if (!info->factory) fail(cat + "/type", "class \"" + info->name + "\" cannot be created");
      for (auto k = cj.begin(); k != cj.end(); ++k)
        if (!isKnown(k.key(), kComponentKeys))
          fail(cat + step(k.key()), "unknown key " + quotedExcerpt(k.key()) + " (use \"fields\")");
      Component* c = go.addComponent(*info);
      if (auto e = cj.find("enabled"); e != cj.end()) {
        if (!e->is_boolean()) fail(cat + "/enabled", "expected true or false");
        c->setEnabled(e->get<bool>());
      }
      holder = &go;
      if (auto f = cj.find("fields"); f != cj.end()) readFields(*c, *f, cat + "/fields");
      created.push_back(c);
      createdAt.push_back(location(cat));
    }
  }

  // ---- objects ----

  std::unique_ptr<GameObject> newObject(const std::string& at) {
    if (++objectCount > kMaxObjects) fail(at, "more than " + std::to_string(kMaxObjects) + " objects in one scene");
    return std::make_unique<GameObject>();
  }

  // An object of a tree: plain, or an instance of a prefab.
  std::unique_ptr<GameObject> object(const Json& j, const std::string& at) {
    if (!j.is_object()) fail(at, "expected an object");
    if (objectDepth >= kMaxObjectDepth)
      fail(at, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ++objectDepth;
    std::unique_ptr<GameObject> go;
    if (j.contains("prefab")) {
      go = instance(j, at);
    } else {
      go = newObject(at);
      fill(*go, j, at);
    }
    --objectDepth;
    return go;
  }

  void fill(GameObject& go, const Json& j, const std::string& at) {
    if (j.contains("overrides")) fail(at + "/overrides", "overrides belong to prefab instances");
    if (j.contains("base")) fail(at + "/base", "only a prefab file's root names a base prefab");
    checkKeys(j, kObjectKeys, at);
    applyCommon(go, j, at);
    if (auto c = j.find("components"); c != j.end()) addComponents(go, *c, at + "/components");
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) fail(at + "/children", "expected an array of objects");
      for (std::size_t i = 0; i < ch->size(); ++i) go.attachChild(object((*ch)[i], at + "/children" + step(i)));
    }
  }

  // ---- prefabs ----

  // {"prefab": "Name", ...} in a tree, or {"base": "Name", ...} at a variant's
  // root: the keys an instance may have besides that one.
  void checkInstanceKeys(const Json& j, std::string_view nameKey, const std::string& at, const char* what) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == nameKey || isKnown(it.key(), kInstanceKeys)) continue;
      if (it.key() == "components" || it.key() == "children")
        fail(at, std::string(what) + " takes overrides, not components or children");
      fail(at + step(it.key()), "unknown key " + quotedExcerpt(it.key()));
    }
  }

  // A prefab instance in a tree; its top-level keys and overrides are read in
  // the file that holds it, relative to that file's root.
  std::unique_ptr<GameObject> instance(const Json& j, const std::string& at) {
    checkInstanceKeys(j, "prefab", at, "a prefab instance");
    auto root = prefabTree(*j.find("prefab"), at + "/prefab");
    applyInstance(*root, j, at);
    return root;
  }

  // The name a prefab file gives its root: references in that file name the
  // root by it, whatever the instance calls it.
  static std::string rootName(const Json& j, const GameObject& root) {
    auto n = j.find("name");
    return n != j.end() && n->is_string() ? n->get<std::string>() : root.name();
  }

  // A variant: its base's tree, renamed, moved and overridden by the variant's file.
  std::unique_ptr<GameObject> variant(const Json& j) {
    checkInstanceKeys(j, "base", "", "a prefab variant");
    auto root = prefabTree(*j.find("base"), "/base");
    base = root.get();
    baseName = rootName(j, *root);
    applyInstance(*root, j, "");
    return root;
  }

  void applyInstance(GameObject& root, const Json& j, const std::string& at) {
    applyCommon(root, j, at);
    auto overrides = j.find("overrides");
    if (overrides == j.end()) return;
    if (!overrides->is_array()) fail(at + "/overrides", "expected an array of overrides");
    for (std::size_t i = 0; i < overrides->size(); ++i) override(root, (*overrides)[i], at + "/overrides" + step(i));
  }

  // The tree of prefab `name` (a JSON value at `at` of the current file).
  std::unique_ptr<GameObject> prefabTree(const Json& name, const std::string& at) {
    if (!name.is_string()) fail(at, "expected a prefab name, got " + jsonExcerpt(name));
    const std::string& pname = name.get_ref<const std::string&>();
    if (!isPlainName(pname) || pname.size() > kMaxPrefabName) fail(at, "bad prefab name " + quotedExcerpt(pname));
    if (auto c = std::find(prefabStack.begin(), prefabStack.end(), pname); c != prefabStack.end()) {
      std::string cycle;
      for (; c != prefabStack.end(); ++c) cycle += *c + " -> ";
      fail(at, "prefab cycle: " + cycle + pname);
    }
    if (prefabStack.size() >= kMaxPrefabDepth)
      fail(at, "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth) + " levels");
    const std::string entered = location(at) + " -> prefabs/" + pname + ".json";
    const Json* pj = nullptr;
    try {
      pj = &loader.prefab(pname);
    } catch (const SceneError& e) {
      throw SceneError(file, e.where.empty() ? entered : entered + " " + e.where, e.why);
    }

    // Enter the prefab's file: its errors carry the chain, its absolute
    // references are relative to its own root.
    std::string outerChain = std::exchange(chain, entered);
    GameObject* outerBase = base;
    std::string outerBaseName = baseName;
    prefabStack.push_back(pname);
    std::unique_ptr<GameObject> root;
    if (!pj->is_object()) fail("", "expected an object");
    if (pj->contains("prefab")) fail("/prefab", "a prefab file names the prefab it varies with \"base\"");
    if (pj->contains("base")) {
      root = variant(*pj);
    } else {
      root = newObject("");
      base = root.get();
      baseName = rootName(*pj, *root);
      fill(*root, *pj, "");
    }
    prefabStack.pop_back();
    chain = std::move(outerChain);
    base = outerBase;
    baseName = std::move(outerBaseName);
    return root;
  }

  void override(GameObject& root, const Json& o, const std::string& at) {
    if (!o.is_object()) fail(at, "expected an override object");
    checkKeys(o, kOverrideKeys, at);
    std::string_view path;
    if (auto p = o.find("path"); p != o.end()) {
      if (!p->is_string()) fail(at + "/path", "expected an object path, got " + jsonExcerpt(*p));
      path = p->get_ref<const std::string&>();
    }
    GameObject* target = path.empty() ? &root : root.findChild(path);
    if (!target) fail(at + "/path", "the prefab has no object " + quotedExcerpt(path));
    applyCommon(*target, o, at);
    if (auto fields = o.find("fields"); fields != o.end()) {
      auto cn = o.find("component");
      if (cn == o.end() || !cn->is_string()) fail(at + "/component", "name the component whose fields change");
      const std::string& cname = cn->get_ref<const std::string&>();
      const ClassInfo* info = TypeRegistry::instance().find(cname);
      Component* c = info ? target->getComponent(*info) : nullptr;
      if (!c) fail(at + "/component", quotedExcerpt(path) + " has no component " + quotedExcerpt(cname));
      holder = target;
      readFields(*c, *fields, at + "/fields");
    }
  }

  // ---- references ----

  GameObject* fromTop(const Deferred& d, std::string_view p) const {
    if (!d.base) return scene->findPath(p);
    return p == d.baseName ? d.base : d.base->findChild(p);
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
        return fromTop(d, p);
      }
      if (p == "." || p.empty()) return at;
      return at ? at->findChild(p) : nullptr;
    }
    return fromTop(d, p);
  }

  void resolveAll() {
    for (const auto& d : deferred) {
      GameObject* go = resolve(d);
      if (!go) throw SceneError(file, d.where, "no object at path " + quotedExcerpt(d.path));
      d.set(go);
    }
  }

  // Each class's own check of what the scene gave its components.
  void validateAll() {
    for (std::size_t i = 0; i < created.size(); ++i)
      if (std::string why = created[i]->classInfo().validate(*created[i], *this); !why.empty())
        throw SceneError(file, createdAt[i], why);
  }
};

const Json& SceneLoader::prefab(const std::string& name) const {
  auto it = prefabs_.find(name);
  if (it != prefabs_.end()) return it->second;
  const std::string relative = "prefabs/" + name + ".json";
  if (std::string why = assetPathError(assetsDir_, relative); !why.empty())
    throw SceneError((assetsDir_ / relative).string(), "", why);
  return prefabs_.emplace(name, readJsonFile(assetsDir_ / relative)).first->second;
}

SceneLoader::SceneLoader(std::filesystem::path assetsDir, const AssetCatalogue* assets)
    : assetsDir_(std::move(assetsDir)), assets_(assets) {}

void SceneLoader::loadBuildList() {
  const auto file = assetsDir_ / "scenes" / "build.json";
  const std::string fname = file.string();
  try {
    const Json j = readJsonFile(file);
    auto scenes = j.is_object() ? j.find("scenes") : j.end();
    if (!j.is_object() || scenes == j.end() || !scenes->is_array())
      throw SceneError(fname, "/scenes", "expected an array of {\"name\", \"file\"}");
    std::vector<BuildEntry> list;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
      const Json& s = (*scenes)[i];
      const std::string at = "/scenes" + step(i);
      auto name = s.is_object() ? s.find("name") : s.end();
      auto f = s.is_object() ? s.find("file") : s.end();
      if (name == s.end() || !name->is_string() || f == s.end() || !f->is_string())
        throw SceneError(fname, at, "expected {\"name\": ..., \"file\": ...}");
      const std::string& path = f->get_ref<const std::string&>();
      if (path.find("..") != std::string::npos || path.empty() || path.front() == '/')
        throw SceneError(fname, at + "/file", "scene files live in the scenes folder");
      if (std::string why = assetPathError(assetsDir_, "scenes/" + path); !why.empty())
        throw SceneError(fname, at + "/file", "scene " + quotedExcerpt(name->get<std::string>()) + ": " + why);
      list.push_back(BuildEntry{static_cast<int>(i), name->get<std::string>(), assetsDir_ / "scenes" / path});
    }
    build_ = std::move(list);
  } catch (const Json::exception& e) {
    throw SceneError(fname, "", std::string("unusable JSON: ") + e.what());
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
  try {
    return build(file, std::move(name), index);
  } catch (const Json::exception& e) {
    throw SceneError(file.string(), "", std::string("unusable JSON: ") + e.what());
  }
}

std::unique_ptr<Scene> SceneLoader::build(const std::filesystem::path& file, std::string name, int index) const {
  const Json j = readJsonFile(file);
  auto scene = std::make_unique<Scene>(std::move(name), index);
  Build b(*this);
  b.file = file.string();
  b.scene = scene.get();
  if (!j.is_object()) b.fail("/", "expected an object with \"objects\"");
  auto objs = j.find("objects");
  if (objs == j.end() || !objs->is_array()) b.fail("/objects", "expected an array of objects");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      b.fail(step(it.key()), "unknown key " + quotedExcerpt(it.key()));
  for (std::size_t i = 0; i < objs->size(); ++i) scene->addRoot(b.object((*objs)[i], "/objects" + step(i)));
  b.resolveAll();
  b.validateAll();
  if (onFieldLoaded)
    for (const auto& r : b.fieldsRead) onFieldLoaded(LoadedField{*r.component, *r.field, *r.value, r.where});
  if (onComponentCreated)
    for (Component* c : b.created) onComponentCreated(*c);
  return scene;
}

}  // namespace dc
