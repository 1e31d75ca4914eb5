// Prefab variants and nesting, broken prefab chains, hostile scene input and
// files outside the assets folder.
#include "platform/scene/scene_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/game_object.h"
#include "platform/core/registration.h"

namespace dc {
namespace {

// Scenes and prefabs are written as JSON into a temporary assets folder and loaded from there, to
// check both the trees that result and the errors for bad input. Part is the component those files
// fill in, with an integer, a float and an object reference. A test writes its prefabs first, then
// loads a scene that uses them. Successful loads are checked by looking up objects by path, and
// failed ones through refusal(), which hands back the SceneError so that its file, place and
// reason can be compared.
class Part : public Component {
 public:
  int count = 0;
  float speed = 0;
  Ref<GameObject> target;
};
// The strings are the keys the JSON must use under "fields", and "type" must be the class name
// given here.
DC_REGISTER(Part, c) { c.field("count", &Part::count).field("speed", &Part::speed).field("target", &Part::target); }

// An assets folder of its own per test, with a build list of one scene.
struct LoaderTest : ::testing::Test {
  std::filesystem::path dir;

  void SetUp() override {
    // The process id and the test name together keep tests apart when several processes run them
    // at the same time.
    dir = std::filesystem::temp_directory_path() / ("dc_loader_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended early may have left a folder with the same name, and its old prefabs would
    // still be found.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    writeGoodFiles();
  }
  // The catalogue, the build list and an empty scene.
  void writeGoodFiles() const {
    write("assets.json", R"({"audio": {"click": 0.2}})");
    write("scenes/build.json", R"({"scenes": [{"name": "Test", "file": "test.json"}]})");
    write("scenes/test.json", R"({"objects": []})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader opens the file. Existing content is replaced, and the folder has to exist already.
  void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
  void prefab(const std::string& name, const std::string& text) const { write("prefabs/" + name + ".json", text); }

  // Reads the catalogue, the build list and the scene, as the engine does.
  std::unique_ptr<Scene> load() const {
    // The loader is given the catalogue's address, so the catalogue is declared first and is
    // destroyed after the loader.
    const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
    SceneLoader loader(dir, &assets);
    loader.loadBuildList();
    // entry(0) is dereferenced unchecked, so the build list must be loaded first and name at least
    // one scene.
    return loader.loadScene(*loader.entry(0));
  }
  // Only the scene file is replaced; prefabs, catalogue and build list stay as the test left them.
  std::unique_ptr<Scene> load(const std::string& scene) const {
    write("scenes/test.json", scene);
    return load();
  }
  // An empty result means the scene loaded. Only SceneError is caught, so another kind of
  // exception escapes and fails the test instead of passing for a refusal.
  std::optional<SceneError> refusal() const {
    try {
      load();
    } catch (const SceneError& e) {
      return e;
    }
    return std::nullopt;
  }
  // Null stands both for a path that leads nowhere and for an object without a Part.
  static Part* part(const Scene& s, std::string_view path) {
    GameObject* go = s.findPath(path);
    return go ? go->getComponent<Part>() : nullptr;
  }
};

// A truck, a paint variant of it and a variant of that variant: each level
// overrides the one below, and each instance gets a tree of its own.
TEST_F(LoaderTest, VariantsOfVariantsOverrideTheirBases) {
  // The reference "Body/Bin" is written without the root's name, so it still fits when a variant
  // or an instance renames the root.
  prefab("Truck", R"({"name": "Truck", "tag": "Vehicle", "children": [
      {"name": "Body", "components": [{"type": "Part", "fields": {"count": 1, "speed": 2, "target": "Body/Bin"}}],
       "children": [{"name": "Bin"}]}]})");
  // Only count changes here; speed 2 and the reference to the bin have to come through from Truck.
  prefab("RedTruck", R"({"base": "Truck", "name": "RedTruck",
      "overrides": [{"path": "Body", "component": "Part", "fields": {"count": 5}}]})");
  // This level sets speed and target but not count, so its count of 5 can only come from RedTruck,
  // one level down.
  prefab("FastRedTruck", R"({"base": "RedTruck", "name": "FastRedTruck", "position": [0, 1, 0],
      "overrides": [{"path": "Body", "component": "Part", "fields": {"speed": 9, "target": "Body"}}]})");
  // The last instance adds a third layer of overrides in the scene itself, on top of the two
  // variants.
  auto s = load(R"({"objects": [
      {"prefab": "Truck"},
      {"prefab": "RedTruck"},
      {"prefab": "FastRedTruck"},
      {"prefab": "FastRedTruck", "name": "Mine", "overrides": [{"path": "Body", "component": "Part", "fields": {"count": 7}}]}]})");

  // For "Mine", count 7 comes from the scene, speed 9 and the target from FastRedTruck, and the
  // tag from Truck. Target is the full scene path the reference should lead to.
  struct Expect {
    const char* root;
    int count;
    float speed;
    const char* target;
  } expects[] = {{"Truck", 1, 2, "Truck/Body/Bin"},
                 {"RedTruck", 5, 2, "RedTruck/Body/Bin"},
                 {"FastRedTruck", 5, 9, "FastRedTruck/Body"},
                 {"Mine", 7, 9, "Mine/Body"}};
  for (const auto& e : expects) {
    SCOPED_TRACE(e.root);
    Part* p = part(*s, std::string(e.root) + "/Body");
    // This has to be fatal, since the lines below go through the pointer.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count, e.count);
    EXPECT_EQ(p->speed, e.speed);
    // Comparing addresses shows that the reference leads into this instance's own tree: the four
    // trees have the same shape, so a name or relative path would not tell them apart.
    EXPECT_EQ(p->target.get(), s->findPath(e.target));
    EXPECT_EQ(s->findPath(e.root)->tag(), "Vehicle");
  }
  // The scene gives "Mine" no position, so the one set in FastRedTruck must survive the renaming.
  EXPECT_EQ(s->findPath("Mine")->localPosition(), Vec3(0, 1, 0));
}

// Prefabs inside prefabs: inner references stay within the inner instance,
// the outer prefab can override what its inner instances made, and so can
// the scene, through both levels.
TEST_F(LoaderTest, NestedInstancesResolveInsideAndTakeOverridesFromOutside) {
  // The target is the prefab's own root under its file name. The instances below are called Left
  // and Right, so it must be resolved without regard to the new name.
  prefab("Wheel", R"({"name": "Wheel", "components": [{"type": "Part", "fields": {"target": "Wheel"}}],
      "children": [{"name": "Tyre"}]})");
  // Right/Tyre lies inside a nested instance, so the reference can be resolved only once that
  // instance has been built. The override on Right has no path and therefore applies to the
  // instance's root.
  prefab("Axle", R"({"name": "Axle", "components": [{"type": "Part", "fields": {"target": "Right/Tyre"}}],
      "children": [{"prefab": "Wheel", "name": "Left"},
                   {"prefab": "Wheel", "name": "Right", "position": [1, 0, 0],
                    "overrides": [{"component": "Part", "fields": {"speed": 4}}]}]})");
  prefab(
      "Car",
      R"({"base": "Axle", "name": "Car", "overrides": [{"path": "Left", "component": "Part", "fields": {"count": 2}}]})");
  // Override paths start at the instance, so "Left" is enough, while a reference value written in
  // the scene is a scene path and needs "Street/Car/Right" in full.
  auto s = load(R"({"objects": [{"name": "Street", "children": [
      {"prefab": "Car", "overrides": [
        {"path": "Right/Tyre", "active": false},
        {"path": "Left", "component": "Part", "fields": {"target": "Street/Car/Right"}}]}]}]})");

  EXPECT_EQ(part(*s, "Street/Car")->target.get(), s->findPath("Street/Car/Right/Tyre"));
  EXPECT_EQ(part(*s, "Street/Car/Right")->target.get(), s->findPath("Street/Car/Right"))
      << "a prefab names its own root by the name its file gives it";
  // The speed is set in Axle and reaches the scene through the variant Car, which does not mention
  // it.
  EXPECT_EQ(part(*s, "Street/Car/Right")->speed, 4);
  EXPECT_EQ(part(*s, "Street/Car/Left")->count, 2);
  // Left had the Wheel's reference to itself; the scene's override replaces it, while the count of
  // 2 from Car stays, because overrides work field by field.
  EXPECT_EQ(part(*s, "Street/Car/Left")->target.get(), s->findPath("Street/Car/Right"));
  EXPECT_EQ(s->findPath("Street/Car/Right")->localPosition(), Vec3(1, 0, 0));
  EXPECT_FALSE(s->findPath("Street/Car/Right/Tyre")->activeSelf());
}

// Each refusal names the scene file and the way through the prefabs to the fault.
TEST_F(LoaderTest, BrokenPrefabChainsAreRefusedWithTheirPath) {
  // Files may be written in any order, since none is read before a scene is loaded. The broken
  // ones can lie beside the good ones: a prefab matters only when the scene leads to it, as the
  // load at the end of this test shows.
  prefab("A", R"({"base": "B"})");
  prefab("B", R"({"base": "A"})");
  prefab("Loop", R"({"name": "Loop", "children": [{"name": "Mid", "children": [{"prefab": "Loop"}]}]})");
  prefab("Hub", R"({"name": "Hub", "children": [{"prefab": "Spoke"}]})");
  prefab("Spoke", R"({"base": "Hub"})");
  prefab("NoBase", R"({"base": "Nowhere"})");
  prefab("BadBase", R"({"base": "../scenes/test"})");
  prefab("NumberBase", R"({"base": 7})");
  prefab("Outer", R"({"name": "Outer", "children": [{"prefab": "Inner"}]})");
  prefab("Inner", R"({"name": "Inner", "components": [{"type": "Part", "fields": {"count": "many"}}]})");
  prefab("LostRef", R"({"name": "LostRef", "children": [{"prefab": "Dangling"}]})");
  prefab("Dangling", R"({"name": "Dangling", "components": [{"type": "Part", "fields": {"target": "Gone"}}]})");
  prefab("HasBadJson", R"({"name": "HasBadJson", "children": [{"prefab": "BadJson"}]})");
  prefab("BadJson", R"({"name": )");
  // A variant may only override, so giving it children of its own is refused even though the list
  // is empty.
  prefab("GrowingVariant", R"({"base": "Truck", "children": []})");
  prefab("Truck", R"({"name": "Truck"})");
  prefab("RootInstance", R"({"prefab": "Truck"})");
  prefab("P0", R"({"name": "P0"})");
  // Each prefab is a variant of the one before. P16 needs the 17 files P16 to P0, so the limit of
  // 16 is crossed at the base of P1, while P15 needs exactly 16 and loads.
  for (int i = 1; i <= 16; ++i) prefab("P" + std::to_string(i), R"({"base": "P)" + std::to_string(i - 1) + "\"}");

  // The scene text is only the array of objects; the loop wraps it. The other two are fragments
  // looked for in the error, so a case can state just the part of a long chain that matters.
  struct Case {
    const char* scene;
    const char* where;
    const char* why;
  } cases[] = {
      {R"([{"prefab": "A"}])", "/objects/0/prefab -> prefabs/A.json:/base -> prefabs/B.json:/base",
       "prefab cycle: A -> B -> A"},
      {R"([{"prefab": "Loop"}])", "prefabs/Loop.json:/children/0/children/0/prefab", "prefab cycle: Loop -> Loop"},
      {R"([{"prefab": "Spoke"}])", "prefabs/Spoke.json:/base -> prefabs/Hub.json:/children/0/prefab",
       "prefab cycle: Spoke -> Hub -> Spoke"},
      {R"([{"name": "X", "children": [{"prefab": "NoBase"}]}])",
       "/objects/0/children/0/prefab -> prefabs/NoBase.json:/base -> prefabs/Nowhere.json", "cannot open"},
      {R"([{"prefab": "BadBase"}])", "prefabs/BadBase.json:/base", "bad prefab name"},
      {R"([{"prefab": "NumberBase"}])", "prefabs/NumberBase.json:/base", "expected a prefab name"},
      {R"([{"prefab": "Outer"}])",
       "/objects/0/prefab -> prefabs/Outer.json:/children/0/prefab -> prefabs/Inner.json:/components/0/fields/count",
       "expected an integer"},
      {R"([{"prefab": "LostRef"}])",
       "prefabs/LostRef.json:/children/0/prefab -> prefabs/Dangling.json:/components/0/fields/target",
       "no object at path \"Gone\""},
      {R"([{"prefab": "HasBadJson"}])", "prefabs/HasBadJson.json:/children/0/prefab -> prefabs/BadJson.json byte",
       "not valid JSON"},
      {R"([{"prefab": "GrowingVariant"}])", "prefabs/GrowingVariant.json", "a prefab variant takes overrides"},
      {R"([{"prefab": "RootInstance"}])", "prefabs/RootInstance.json:/prefab", "with \"base\""},
      {R"([{"base": "Truck"}])", "/objects/0/base", "only a prefab file's root"},
      {R"([{"prefab": "Truck", "children": []}])", "/objects/0", "a prefab instance takes overrides"},
      {R"([{"prefab": "P16"}])", "prefabs/P1.json:/base", "prefabs nested deeper than 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    write("scenes/test.json", std::string(R"({"objects": )") + c.scene + "}");
    auto err = refusal();
    ASSERT_TRUE(err);
    // The file is the scene even when the fault lies in a prefab; the prefab files appear in the
    // place instead.
    EXPECT_NE(err->file.find("test.json"), std::string::npos) << err->what();
    EXPECT_NE(err->where.find(c.where), std::string::npos) << err->what();
    EXPECT_NE(err->why.find(c.why), std::string::npos) << err->what();
  }
  EXPECT_NO_THROW(load(R"({"objects": [{"prefab": "P15"}, {"prefab": "Truck"}, {"prefab": "Truck"}]})"))
      << "sixteen levels of prefabs and a prefab used twice are fine";
}

// Every file a catalogue entry, the build list or a prefab name leads to lies
// inside the assets folder once `..` and links are resolved; one that leads
// out is refused naming the entry, before anything opens it.
TEST_F(LoaderTest, FilesOutsideTheAssetsFolderAreRefusedNamingTheEntry) {
  namespace fs = std::filesystem;
  // The name begins with the whole path of the assets folder, so a check that merely compared
  // leading text would take this folder for part of it.
  const fs::path outside = dir.string() + "_outside";
  fs::create_directories(outside);
  // Both outside files have valid content, so it is their location and not their text that gets
  // them refused.
  std::ofstream(outside / "scene.json") << R"({"objects": []})";
  std::ofstream(outside / "Truck.json") << R"({"name": "Truck"})";
  fs::create_directories(dir / "pictures" / "real");
  fs::create_directory_symlink(outside, dir / "pictures" / "out");
  // This link stays inside the folder and is used by the load at the end, which must succeed.
  fs::create_directory_symlink(dir / "pictures" / "real", dir / "pictures" / "in");
  // The next two links have harmless names inside the assets folder, so only following them shows
  // where they lead.
  fs::create_symlink(outside / "scene.json", dir / "scenes" / "escaped.json");
  fs::create_symlink(outside / "Truck.json", dir / "prefabs" / "Escaped.json");

  struct Case {
    const char* file;  // written with `text`; the others keep their good content
    std::string text;
    const char* named;  // the file the error names
    const char* where;
    const char* why;
  } cases[] = {
      {"assets.json", R"({"meshes": {"truck": {"file": "../../etc/passwd"}}})", "assets.json", "/meshes/truck/file",
       "mesh \"truck\": the path \"../../etc/passwd\" leads to /etc/passwd, outside the assets folder"},
      {"assets.json", R"({"meshes": {"truck": {"file": "/etc/passwd"}}})", "assets.json", "/meshes/truck/file",
       "leads to /etc/passwd, outside"},
      {"assets.json", R"({"textures": ["plain", {"name": "paint", "image": "pictures/out/x.png"}]})", "assets.json",
       "/textures/1/image", "texture \"paint\""},
      {"assets.json", R"({"textures": [{"name": "t", "image": "pictures/.."}]})", "assets.json", "/textures/0/image",
       "names the assets folder itself"},
      {"assets.json", R"({"audio": {"click": 0.2, "../../x": 1}})", "assets.json", "/audio/../../x",
       "clip \"../../x\": the path \"audio/../../x.wav\" leads to"},
      {"assets.json", R"({"audio": ["click", "../../x"]})", "assets.json", "/audio/1", "outside the assets folder"},
      {"assets.json", R"({"meshes": {"m": {"file": "m\u0000/../../../x"}}})", "assets.json", "/meshes/m/file",
       "NUL character"},
      {"scenes/build.json", R"({"scenes": [{"name": "Test", "file": "escaped.json"}]})", "build.json", "/scenes/0/file",
       "scene \"Test\": the path \"scenes/escaped.json\" leads to"},
      {"scenes/test.json", R"({"objects": [{"prefab": "Escaped"}]})", "test.json",
       "/objects/0/prefab -> prefabs/Escaped.json", "outside the assets folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    // The files are read in the order catalogue, build list, scene. Without this reset, a bad
    // catalogue from an earlier case would be refused first and hide the fault a later case is
    // about.
    writeGoodFiles();
    write(c.file, c.text);
    auto err = refusal();
    // A wrongly accepted case is recorded and skipped instead of ending the test, so the remaining
    // cases still run and the empty optional is not read.
    if (!err) {
      ADD_FAILURE() << "accepted";
      continue;
    }
    EXPECT_NE(err->file.find(c.named), std::string::npos) << err->what();
    EXPECT_NE(err->where.find(c.where), std::string::npos) << err->what();
    EXPECT_NE(err->why.find(c.why), std::string::npos) << err->what();
  }

  // Links and `..` that stay inside are fine, files that do not exist yet
  // too (their readers say so when they open them).
  writeGoodFiles();
  // The clip "../engine" stands for audio/../engine.wav, which is engine.wav in the assets folder
  // itself. The mesh path likewise comes down to m.obj, although there is no meshes folder.
  write("assets.json", R"({"audio": {"../engine": 1},
      "textures": [{"name": "paint", "image": "pictures/in/paint.png"}],
      "meshes": {"m": {"file": "meshes/../m.obj"}}})");
  EXPECT_NO_THROW(load());
  // This folder is a sibling of dir, so TearDown does not remove it.
  fs::remove_all(outside);
}

// Wraps inner in depth pairs of open and close: nested("[", "]", 2, "x") gives "[[x]]", and a
// depth of 0 gives inner alone. It loops instead of recursing, so the 30000 levels used below cost
// no stack here.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Input found by fuzzing: every reader refuses it with a SceneError that
// names the file and the place, and never aborts or overflows the stack.
TEST_F(LoaderTest, HostileInputIsRefusedWithFileAndPlace) {
  // This goes in turn into a position, a field value, a key, a prefab name and a component type,
  // to see how each error quotes an oversized value.
  const std::string huge(200000, 'x');
  // Fifty nested objects a prefab, each prefab holding the next: deeper than
  // any one file may nest, but not deeper than the loader allows in total.
  for (int i = 0; i < 4; ++i)
    prefab("Deep" + std::to_string(i),
           R"({"name": "D", "children": [)" +
               nested(R"({"name": "N", "children": [)", "]}", 49,
                      i < 3 ? R"({"prefab": "Deep)" + std::to_string(i + 1) + "\"}" : R"({"name": "End"})") +
               "]}");
  // Sixteen instances of the next, five levels down: a million objects.
  for (int i = 0; i < 5; ++i) {
    std::string children;
    for (int k = 0; k < 16; ++k)
      children += std::string(k ? "," : "") + R"({"prefab": "Fan)" + std::to_string(i + 1) + "\"}";
    // Fan4 gets no children, so the tree ends there with 1 + 16 + 256 + 4096 + 65536 = 69905
    // objects. Each child of Fan0 accounts for 4369 of them: with the root, the first fifteen make
    // exactly 65536, and the sixteenth, /children/15, goes over the limit.
    prefab("Fan" + std::to_string(i), R"({"name": "F", "children": [)" + (i < 4 ? children : "") + "]}");
  }
  prefab("Fan5", R"({"name": "F"})");
  // 1e400 is too large even for a double, whose limit is about 1.8e308. The cases with 1e39 and
  // 1e300 fit a double but not a float, which ends near 3.4e38, so they test a different check
  // with a more exact place.
  prefab("Overflowing", R"({"name": "O", "position": [1e400, 0, 0]})");

  struct Case {
    const char* file;  // written with `text`; the others keep their good content
    std::string text;
    const char* named;  // the file the error names
    // In the Deep chain each file adds 50 levels: Deep0 covers 1 to 50, Deep1 51 to 100 and Deep2
    // 101 to 150, so the limit of 128 falls inside Deep2.
    const char* where;
    const char* why;
  } cases[] = {
      {"scenes/test.json", R"({"objects": [{"name": "X", "position": [1e400, 0, 0]}]})", "test.json", "", "1e400"},
      {"scenes/test.json",
       R"({"objects": [{"name": "X", "components": [{"type": "Part", "fields": {"speed": -1e400}}]}]})", "test.json",
       "", "1e400"},
      {"scenes/test.json", R"({"objects": [{"prefab": "Overflowing"}]})", "test.json", "prefabs/Overflowing.json",
       "1e400"},
      {"scenes/build.json", R"({"scenes": [{"name": "Test", "file": "test.json", "index": 1e400}]})", "build.json", "",
       "1e400"},
      {"assets.json", R"({"audio": {"click": 1e400}})", "assets.json", "", "1e400"},
      {"scenes/test.json", R"({"objects": [{"name": "X", "position": [1e300, 0, 0]}]})", "test.json",
       "/objects/0/position", "out of range"},
      {"scenes/test.json",
       R"({"objects": [{"name": "X", "components": [{"type": "Part", "fields": {"speed": 1e39}}]}]})", "test.json",
       "/objects/0/components/0/fields/speed", "out of range"},
      {"scenes/test.json",
       R"({"objects": [{"name": "X", "components": [{"type": "Part", "fields": {"count": 99999999999}}]}]})",
       "test.json", "/objects/0/components/0/fields/count", "out of range"},
      {"assets.json", R"({"audio": {"click": 1e300}})", "assets.json", "/audio/click", "length in seconds"},
      {"scenes/test.json", R"({"objects": [{"prefab": "Truck", "overrides": [{"path": 3, "active": false}]}]})",
       "test.json", "/objects/0/overrides/0/path", "expected an object path"},
      {"scenes/test.json", R"({"objects": [{"prefab": 3}]})", "test.json", "/objects/0/prefab", "prefab name"},
      {"scenes/build.json", R"({"scenes": [{"name": 5, "file": "test.json"}]})", "build.json", "/scenes/0", "expected"},
      {"scenes/build.json", R"({"scenes": {"name": "Test"}})", "build.json", "/scenes", "expected an array"},
      {"assets.json", R"({"textures": [1]})", "assets.json", "/textures/0", "expected a name"},
      {"scenes/test.json", R"({"objects": [)" + nested(R"({"name": "N", "children": [)", "]}", 30000, "") + "]}",
       "test.json", "byte", "nested deeper than"},
      {"scenes/test.json", R"({"objects": [{"prefab": "Deep0"}]})", "test.json",
       "prefabs/Deep2.json:", "objects nested deeper than 128"},
      {"scenes/test.json", R"({"objects": [{"prefab": "Fan0"}]})", "test.json",
       "/objects/0/prefab -> prefabs/Fan0.json:/children/15/prefab", "more than 65536 objects"},
      {"scenes/test.json", R"({"objects": [{"name": "X", "position": ")" + huge + R"("}]})", "test.json",
       "/objects/0/position", "expected [x, y, z]"},
      {"scenes/test.json",
       R"({"objects": [{"name": "X", "components": [{"type": "Part", "fields": {"count": [")" + huge + R"("]}}]}]})",
       "test.json", "/objects/0/components/0/fields/count", "expected an integer"},
      {"scenes/test.json", R"({"objects": [{"name": "X", ")" + huge + R"(": 1}]})", "test.json", "/objects/0/xxx",
       "unknown key"},
      {"scenes/test.json", R"({"objects": [{"prefab": ")" + huge + R"("}]})", "test.json", "/objects/0/prefab",
       "bad prefab name"},
      {"scenes/test.json", R"({"objects": [{"name": "X", "components": [{"type": ")" + huge + R"("}]}]})", "test.json",
       "/objects/0/components/0/type", "unknown component class"},
  };
  // The override case needs a base that loads, so that the numeric path is the only thing wrong
  // with it.
  prefab("Truck", R"({"name": "Truck"})");
  for (const auto& c : cases) {
    // Some texts run to hundreds of thousands of characters; the first hundred are enough to tell
    // which case failed.
    SCOPED_TRACE(std::string(c.file) + ": " + c.text.substr(0, 100));
    writeGoodFiles();
    write(c.file, c.text);
    auto err = refusal();
    // This is fatal, so the first case that loads ends the test and the later ones do not run.
    ASSERT_TRUE(err);
    EXPECT_NE(err->file.find(c.named), std::string::npos) << err->what();
    EXPECT_NE(err->where.find(c.where), std::string::npos) << err->what();
    EXPECT_NE(err->why.find(c.why), std::string::npos) << err->what();
    // The unknown-key case expects at least three x in the place, and this line allows fewer than
    // a hundred in a row anywhere in the message, so a long value must be shown but cut.
    EXPECT_EQ(std::string(err->what()).find(std::string(100, 'x')), std::string::npos)
        << "a bad value shows in a short excerpt";
  }
}

}  // namespace
}  // namespace dc
