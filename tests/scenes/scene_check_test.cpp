// Checks over every scene of the build list, loaded from assets/ by the real
// loader with every game class registered: what a broken scene would hide
// until someone plays it. Each rule is a function in kRules; add one there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/json_document.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// ---- what a rule sees ----------------------------------------------------------------

// A field value the files gave a component (the last one, after overrides).
struct FileField {
  // Points into an object owned by the LoadedScene's scene, so a FileField is usable only while
  // that scene is alive. Moving the LoadedScene leaves it valid, since the unique_ptr moves and
  // the objects stay put.
  Component* component;
  const FieldInfo* field;
  Json value;
  // Path of the value inside the scene file, such as /objects/1/overrides/0/fields/camera. The
  // references rule appends array indices and keys to it to name the exact spot.
  std::string where;
};

// A scene as the loader built it (no hook has run), with its field values.
struct LoadedScene {
  std::unique_ptr<Scene> scene;
  std::vector<FileField> fields;
  // Borrowed from the caller of loadForChecks and read by the assets rule, so the catalogue has to
  // outlive the running of the rules.
  const AssetCatalogue* assets = nullptr;
};

// One line per fault: where it is and what is wrong.
using Findings = std::vector<std::string>;

// Loads one scene while recording each field value the loader reports. The hook has to be set
// before loadScene, because that call is what fires it.
LoadedScene loadForChecks(SceneLoader& loader, const BuildEntry& entry, const AssetCatalogue& assets) {
  LoadedScene out;
  out.assets = &assets;
  loader.onFieldLoaded = [&out](const LoadedField& f) {
    out.fields.push_back(FileField{&f.component, &f.field, f.value, std::string(f.where)});
  };
  out.scene = loader.loadScene(entry);
  // The hook captures the local result by reference, so it is dropped here before the function
  // returns. The same loader goes on to load further scenes.
  loader.onFieldLoaded = nullptr;
  return out;
}

// Depth-first walk with an explicit stack, parents before their children. Roots are pushed in
// forward order and so are visited last to first, which affects only the order of findings.
void forEachObject(const Scene& scene, const std::function<void(const GameObject&)>& fn) {
  std::vector<const GameObject*> open;
  for (const auto& r : scene.roots()) open.push_back(r.get());
  while (!open.empty()) {
    const GameObject* g = open.back();
    open.pop_back();
    fn(*g);
    // Children go on in reverse so that child 0 is popped first. The test decrements an unsigned
    // index after comparing it: with two children it yields 1, then 0, and with none the body is
    // skipped.
    for (std::size_t i = g->childCount(); i-- > 0;) open.push_back(g->child(i));
  }
}

// ---- rule: references ------------------------------------------------------------------

// Where the file gave a path and the loaded field reads empty: a reference to
// an object that lacks the component the field wants.
void emptyWhereTheFileNamedSomething(const Json& file, const Json& loaded, const std::string& at, Findings& out) {
  // Walks the file's value and the loaded one side by side. Only a string that reads back as null
  // counts, so a plain text field, which reads back as a string, passes, as do pairs whose shapes
  // differ.
  if (file.is_string() && loaded.is_null()) {
    out.push_back(at + ": " + jsonExcerpt(file) + " reads empty (no component of the field's class there)");
  } else if (file.is_array() && loaded.is_array()) {
    // Stops at the shorter array. For cameras given as ["Board/Cam", "./Bare"], element 1 loads as
    // null and is reported under a path ending in fields/cameras/1.
    for (std::size_t i = 0; i < file.size() && i < loaded.size(); ++i)
      emptyWhereTheFileNamedSomething(file[i], loaded[i], at + "/" + std::to_string(i), out);
  } else if (file.is_object() && loaded.is_object()) {
    // Keys that the loaded value does not write back are skipped, not reported.
    for (auto it = file.begin(); it != file.end(); ++it)
      if (auto l = loaded.find(it.key()); l != loaded.end())
        emptyWhereTheFileNamedSomething(*it, *l, at + "/" + it.key(), out);
  }
}

// Works after the load has finished: each field is written back to JSON from the live component
// and compared with what the file said, so it sees references as they ended up.
void everyReferenceResolves(const LoadedScene& s, Findings& out) {
  for (const FileField& f : s.fields)
    emptyWhereTheFileNamedSomething(f.value, f.field->write(*f.component), f.where, out);
}

// ---- rule: bindings --------------------------------------------------------------------

// Why calling the binding would fail, or empty when it would reach its method.
// `dynamic` is what the control passes when the binding has no argument.
std::string bindingFault(const UiBinding& b, const Scene& scene, const Arg& dynamic) {
  // The checks run from target to component to method to argument and stop at the first failure,
  // so a binding yields at most one finding.
  const GameObject* target = b.target.get();
  if (!target) return "no target object";
  const MethodInfo* m = nullptr;
  // A binding that names a component is held to it: the method must be on that component, even if
  // another one on the target has a method of the same name.
  if (!b.component.empty()) {
    const ClassInfo* cls = TypeRegistry::instance().find(b.component);
    if (!cls) return "no component class \"" + b.component + "\"";
    const Component* c = target->getComponent(*cls);
    if (!c) return target->path() + " has no " + b.component;
    m = c->classInfo().findMethod(b.method);
  } else {
    // With no component named, the first component in order that has the method wins, and the
    // argument is then checked against that method alone.
    for (std::size_t i = 0; i < target->components().size() && !m; ++i)
      m = target->components()[i]->classInfo().findMethod(b.method);
  }
  if (!m) return target->path() + " has no method \"" + b.method + "\"";
  // An argument written in the file takes precedence; an unset one (monostate) falls back to what
  // the control would send. A button sends an empty Arg, so binding it to setLevel without an
  // argument is reported as "takes an int".
  Arg a = std::holds_alternative<std::monostate>(b.arg.value) ? dynamic : b.arg.value;
  // For a method that takes an object, a string argument is treated as a scene path and looked up
  // here. It returns either way, so coerceArg never sees such a string.
  if (const auto* path = std::get_if<std::string>(&a); path && m->arg == ArgKind::Object) {
    if (!scene.findPath(*path)) return "no object at path \"" + *path + "\" for the argument";
    return {};
  }
  if (!coerceArg(a, m->arg)) return b.method + " takes " + argKindName(m->arg) + ", got " + argText(a);
  return {};
}

// Each fault is prefixed with the object's path, the control's list and the binding's index in it.
// For an EventTrigger the index starts again at 0 for every entry.
void everyBindingReachesAMethod(const LoadedScene& s, Findings& out) {
  auto check = [&](const GameObject& g, const std::vector<UiBinding>& list, const char* what, const Arg& dynamic) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (std::string why = bindingFault(list[i], *s.scene, dynamic); !why.empty())
        out.push_back(g.path() + ": " + what + " " + std::to_string(i) + ": " + why);
  };
  forEachObject(*s.scene, [&](const GameObject& g) {
    for (const auto& c : g.components()) {
      if (const auto* b = dynamic_cast<const Button*>(c.get())) check(g, b->onClick, "onClick", Arg{});
      // 0.5 stands in for the slider's position. Being a fraction, it does not coerce to an int,
      // so a slider bound without an argument to setLevel(int) is reported.
      if (const auto* sl = dynamic_cast<const Slider*>(c.get()))
        check(g, sl->valueChangedBindings, "onValueChanged", Arg{0.5f});
      if (const auto* t = dynamic_cast<const EventTrigger*>(c.get()))
        for (const auto& e : t->entries) check(g, e.bindings, "trigger binding", Arg{});
    }
  });
}

// ---- rule: assets ------------------------------------------------------------------------

// Fields that hold asset names as plain strings (clip references are checked
// as the scene loads).
struct AssetField {
  const char* cls;
  const char* field;
  // Pointer to member that picks the section of the catalogue in which the field's names must
  // appear as keys.
  std::map<std::string, float, std::less<>> AssetCatalogue::*section;
};
// To cover another field, add a row. Class and field are looked up by these strings at run time,
// and a row that matches nothing is passed over silently, so the spelling must equal the
// registered names.
const AssetField kAssetFields[] = {
    {"Renderer", "mainTexture", &AssetCatalogue::textures},
    {"Renderer", "materials", &AssetCatalogue::textures},
    {"Animation", "defaultClip", &AssetCatalogue::animation},
    {"ExitDialouge", "showClipName", &AssetCatalogue::animation},
    {"ExitDialouge", "hideClipName", &AssetCatalogue::animation},
};

void everyAssetIsCatalogued(const LoadedScene& s, Findings& out) {
  forEachObject(*s.scene, [&](const GameObject& g) {
    for (const auto& c : g.components())
      for (const AssetField& a : kAssetFields) {
        const ClassInfo* cls = TypeRegistry::instance().find(a.cls);
        // isA lets a row apply to classes derived from the named one too. The result is null for
        // an unregistered class, a component of another class or an unknown field, and the next
        // line skips all three.
        const FieldInfo* f = cls && c->classInfo().isA(*cls) ? cls->findField(a.field) : nullptr;
        if (!f) continue;
        // Read from the component, not from the file, so a value that a class sets by default is
        // checked as well.
        const Json v = f->write(*c);
        const auto& known = s.assets->*a.section;
        // Null and empty names mean no asset and pass: materials of ["paint", ""] gives no
        // finding, while ["paint", "rust"] gives one for "rust".
        auto check = [&](const Json& name) {
          if (name.is_string() && !name.get_ref<const std::string&>().empty() &&
              !known.contains(name.get_ref<const std::string&>()))
            out.push_back(g.path() + ": " + a.cls + "." + a.field + " " + jsonExcerpt(name) +
                          " is not in the catalogue");
        };
        if (v.is_array())
          for (const Json& e : v) check(e);
        else
          check(v);
      }
  });
}

// ---- the rules -----------------------------------------------------------------------------

struct Rule {
  const char* name;
  // Appends its faults to the list and leaves it untouched when the scene keeps the rule.
  void (*check)(const LoadedScene&, Findings&);
};
const Rule kRules[] = {
    {"references", everyReferenceResolves},
    {"bindings", everyBindingReachesAMethod},
    {"assets", everyAssetIsCatalogued},
};

// Each rule fills a fresh list, so its name is put in front of its own findings only, as in
// "assets: R: Renderer.materials ...".
Findings runRules(const LoadedScene& s) {
  Findings all;
  for (const Rule& r : kRules) {
    Findings found;
    r.check(s, found);
    for (auto& f : found) all.push_back(std::string(r.name) + ": " + f);
  }
  return all;
}

std::string joined(const Findings& f) {
  std::string s;
  for (const auto& line : f) s += "\n  " + line;
  return s;
}

TEST(SceneChecks, EveryBuiltSceneKeepsEveryRule) {
  const std::filesystem::path dir = DUSTCART_ASSETS_DIR;
  const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
  SceneLoader loader(dir, &assets);
  loader.loadBuildList();
  // Without this, an empty build list would skip the loop and the test would pass having checked
  // nothing.
  ASSERT_FALSE(loader.buildList().empty());
  for (const BuildEntry& e : loader.buildList()) {
    SCOPED_TRACE(e.name);
    LoadedScene s;
    // A scene the loader refuses is recorded as a failure and the loop moves on, so one bad scene
    // does not hide faults in the others.
    try {
      s = loadForChecks(loader, e, assets);
    } catch (const SceneError& err) {
      ADD_FAILURE() << err.what();
      continue;
    }
    const Findings found = runRules(s);
    EXPECT_TRUE(found.empty()) << e.file.filename().string() << ":" << joined(found);
  }
}

// ---- each rule finds what it looks for -------------------------------------------------------

class Switchboard : public Component {
 public:
  // The single reference and the list below let the cases exercise both the plain and the array
  // path of the references rule.
  Ref<Camera> camera;
  std::vector<Ref<Camera>> cameras;
  void ping() {}
  void setLevel(int) {}
};
DC_REGISTER(Switchboard, c) {
  c.field("camera", &Switchboard::camera)
      .field("cameras", &Switchboard::cameras)
      .method("ping", &Switchboard::ping)
      .method("setLevel", &Switchboard::setLevel);
}

struct RuleCases : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("dc_scene_check_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    // The catalogue knows only "paint" and "Open"; the cases use "rust" and "Close" as the names
    // it lacks.
    write("assets.json", R"({"textures": ["paint"], "animation": {"Open": 1}})");
    write("scenes/build.json", R"({"scenes": [{"name": "Case", "file": "case.json"}]})");
    // A board with a camera beside it, in a prefab whose instances override the reference.
    write("prefabs/Board.json",
          R"({"name": "Board", "components": [{"type": "Switchboard", "fields": {"camera": "Cam"}}],
        "children": [{"name": "Cam", "components": [{"type": "Camera"}]}, {"name": "Bare"}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader reads it. Writing the same file again replaces its contents, which is how each case
  // gets its own case.json.
  void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }

  // Main is always object 0, which is why the expected paths start at /objects/1. The argument
  // follows a comma in the array, so it must hold at least one object.
  Findings findings(const std::string& objects) {
    write("scenes/case.json",
          R"({"objects": [{"name": "Main", "components": [{"type": "Switchboard"}]}, )" + objects + "]}");
    const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
    SceneLoader loader(dir, &assets);
    loader.loadBuildList();
    return runRules(loadForChecks(loader, loader.buildList().front(), assets));
  }
};

// Takes one or more bindings separated by commas. The object is named B, hence "B: onClick 0" in
// the expected findings.
std::string button(const std::string& binding) {
  return R"({"name": "B", "components": [{"type": "Button", "fields": {"onClick": [)" + binding + "]}}]}";
}

TEST_F(RuleCases, EachRuleFindsItsFault) {
  struct Case {
    std::string objects;
    const char* finding;  // empty: the scene is clean
  } cases[] = {
      {R"({"prefab": "Board", "overrides": [{"component": "Switchboard", "fields": {"cameras": ["Board/Cam", "./Cam"]}}]})"
       R"(, {"name": "R", "components": [{"type": "Renderer", "fields": {"mainTexture": "paint", "materials": ["paint", ""]}}]})"
       R"(, {"name": "A", "components": [{"type": "Animation", "fields": {"clips": ["Open"], "defaultClip": "Open"}}]})"
       R"(, )" +
           button(
               R"({"target": "Main", "method": "ping"}, {"target": "Main", "component": "Switchboard", "method": "setLevel", "arg": 3})"),
       ""},
      {R"({"prefab": "Board", "overrides": [{"component": "Switchboard", "fields": {"camera": "Board/Bare"}}]})",
       "references: /objects/1/overrides/0/fields/camera: \"Board/Bare\" reads empty"},
      {R"({"prefab": "Board", "overrides": [{"component": "Switchboard", "fields": {"cameras": ["Board/Cam", "./Bare"]}}]})",
       "fields/cameras/1: \"./Bare\" reads empty"},
      {R"({"name": "S", "components": [{"type": "Switchboard", "fields": {"camera": "Main"}}]})",
       "references: /objects/1/components/0/fields/camera"},
      {button(R"({"target": "Main", "method": "pong"})"), "bindings: B: onClick 0: Main has no method \"pong\""},
      {button(R"({"target": "Main", "component": "Camera", "method": "ping"})"), "Main has no Camera"},
      {button(R"({"target": "Main", "component": "Switchboard", "method": "setLevel", "arg": "three"})"),
       "setLevel takes an int, got \"three\""},
      {button(R"({"target": "Main", "method": "setLevel"})"), "setLevel takes an int"},
      {R"({"name": "T", "components": [{"type": "EventTrigger", "fields": {"entries": [{"event": "PointerDown", "bindings": [{"target": "Main", "method": "nothing"}]}]}}]})",
       "bindings: T: trigger binding 0: Main has no method"},
      {R"({"name": "S", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"onValueChanged": [{"target": "Main", "method": "setLevel"}]}}]})",
       "bindings: S: onValueChanged 0: setLevel takes an int"},
      {R"({"name": "R", "components": [{"type": "Renderer", "fields": {"materials": ["paint", "rust"]}}]})",
       "assets: R: Renderer.materials \"rust\" is not in the catalogue"},
      {R"({"name": "A", "components": [{"type": "Animation", "fields": {"defaultClip": "Close"}}]})",
       "assets: A: Animation.defaultClip \"Close\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    const Findings found = findings(c.objects);
    if (!*c.finding) {
      EXPECT_TRUE(found.empty()) << joined(found);
      continue;
    }
    // Exactly one finding is wanted, so a case also fails if its fault sets off a second report.
    // The assertion is fatal because the next line indexes found[0].
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_NE(found[0].find(c.finding), std::string::npos) << joined(found);
  }
}

}  // namespace
}  // namespace dc
