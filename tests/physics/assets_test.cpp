// Physics from files: mesh colliders from the asset catalogue, layers from
// scenes and prefab overrides, and scenes whose physics makes no sense.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "physics/physics_support.h"
#include "platform/bodies/hinge_joint.h"
#include "platform/bodies/mesh_collider.h"

namespace dc {
namespace {

// A 20 m square at y = 0, two triangles facing up, and a mesh drawn from a file.
constexpr const char* kCatalogue = R"({"meshes": {"Yard": {
    "vertices": [-10, 0, -10,  10, 0, -10,  10, 0, 10,  -10, 0, 10],
    "triangles": [0, 2, 1,  0, 3, 2]},
    "Statue": {"file": "statue.obj"}}})";

// Gives each test a small assets folder of its own on disk: a catalogue, a build list with one
// scene, and a folder for prefabs. Tests overwrite these files and load them again.
struct Files : ::testing::Test {
  std::filesystem::path dir;

  void SetUp() override {
    // Process id and test name together keep apart both parallel runs and the tests of one run.
    dir = std::filesystem::temp_directory_path() / ("dc_physics_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    write("assets.json", kCatalogue);
    // The build list's only entry is test.json, which is why load() can rewrite that file and ask
    // for entry 0.
    write("scenes/build.json", R"({"scenes": [{"name": "Test", "file": "test.json"}]})");
    write("scenes/test.json", R"({"objects": []})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the whole file, and closes it before returning, so it can be read at once. It makes
  // no folders: the one in the path must exist already.
  void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }

  // Writes the text as the one scene and builds it with a catalogue read afresh, so a test may
  // change assets.json or add prefabs beforehand. A SceneError passes through to the caller. The
  // catalogue and the loader end with this call; only the scene is handed on.
  std::unique_ptr<Scene> load(const std::string& scene) const {
    write("scenes/test.json", scene);
    const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
    SceneLoader loader(dir, &assets);
    loader.loadBuildList();
    return loader.loadScene(*loader.entry(0));
  }
};

TEST_F(Files, ABodyRestsOnAMeshColliderAndRaysHitIt) {
  EngineConfig cfg = EngineConfig::codeOnly();
  // Points the engine at the test's folder, where SetUp wrote the catalogue with the "Yard" mesh.
  cfg.assetsDir = dir;
  Engine engine(cfg);
  engine.runScene(std::make_unique<Scene>("Mesh", 0));
  GameObject* yard = engine.createObject("Yard");
  // Raised by 1 m, so a crate 1 m high comes to rest with its centre at 1 + 0.5 = 1.5.
  yard->setPosition(Vec3(0, 1, 0));
  yard->addComponent<MeshCollider>()->setMesh("Yard");
  GameObject* other = engine.createObject("Other");  // shares the built mesh
  other->setPosition(Vec3(50, 0, 0));
  other->addComponent<MeshCollider>()->setMesh("Yard");
  GameObject* go = engine.createObject("Crate");
  go->setPosition(Vec3(2, 4, 3));
  go->addComponent<BoxCollider>();
  Rigidbody* rb = go->addComponent<Rigidbody>();
  // Three seconds: the crate falls 2.5 m in about 0.7 s and has the rest to settle.
  for (int i = 0; i < 180; ++i) engine.step(1.0 / 60);
  EXPECT_NEAR(go->position().y, 1.5f, 0.05f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
  RaycastHit hit;
  // x = 45 lies on the second square (40 to 60) and well off the first (-10 to 10), so a hit on it
  // shows that the shared mesh is placed by each object's own transform. The ray starts at y = 10
  // and that square is at y = 0, hence the distance of 10.
  ASSERT_TRUE(Physics::raycast(Vec3(45, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject(), other);
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
}

// The layer given where a prefab is placed wins over the prefab's own (3 over 4), and an override
// reaches a child that has none in the prefab. Override paths start below the prefab's root,
// "Post", while findPath starts at the scene, "Gate/Post".
TEST_F(Files, LayersComeFromScenesAndPrefabOverrides) {
  write("prefabs/Gate.json", R"({"name": "Gate", "layer": 4, "children": [{"name": "Post"}]})");
  auto scene = load(R"({"objects": [
      {"name": "A", "layer": 9},
      {"prefab": "Gate", "layer": 3, "overrides": [{"path": "Post", "layer": 2}]}]})");
  EXPECT_EQ(scene->findPath("A")->layer(), 9);
  EXPECT_EQ(scene->findPath("Gate")->layer(), 3);
  EXPECT_EQ(scene->findPath("Gate/Post")->layer(), 2);
}

// Each case is a scene's object list with the JSON path and part of the reason that the SceneError
// must carry. The cases with an empty reason are the valid neighbours of refused ones, such as a
// hinge to another body beside a hinge to its own.
TEST_F(Files, ScenesWhosePhysicsMakesNoSenseAreRefused) {
  const std::string mesh = R"({"type": "MeshCollider", "fields": {"mesh": "Yard"}})";
  struct Case {
    std::string objects;  // the scene's "objects" array
    std::string where;
    std::string why;  // a part of the reason; empty: loads
  } cases[] = {
      {R"([{"components": [{"type": "Rigidbody", "fields": {"mass": 0}}]}])", "/objects/0/components/0/fields/mass",
       "from 0.001"},
      // A kinematic body's mass is the one it has once it turns dynamic.
      {R"([{"components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "mass": -2}}]}])",
       "/objects/0/components/0/fields/mass", "from 0.001"},
      {R"([{"components": [{"type": "BoxCollider"}, {"type": "MeshCollider"}]}])", "/objects/0/components/1",
       "needs a \"mesh\""},
      {R"([{"components": [{"type": "MeshCollider", "fields": {"mesh": "Quarry"}}]}])", "/objects/0/components/0",
       "no mesh \"Quarry\""},
      {R"([{"components": [{"type": "MeshCollider", "fields": {"mesh": "Statue"}}]}])", "/objects/0/components/0",
       "for drawing only"},
      {"[{\"components\": [" + mesh + "]}]", "", ""},
      {R"([{"name": "Door", "components": [{"type": "Rigidbody"},
           {"type": "HingeJoint", "fields": {"connectedBody": "Door"}}]}])",
       "/objects/0/components/1", "another object"},
      {R"([{"name": "Door", "components": [{"type": "Rigidbody"},
           {"type": "HingeJoint", "fields": {"connectedBody": "Frame"}}]},
           {"name": "Frame", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}]}])",
       "", ""},
      {R"([{"name": "A", "layer": 32}])", "/objects/0/layer", "0 to 31"},
      {R"([{"name": "A", "layer": 1.5}])", "/objects/0/layer", "0 to 31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    try {
      load(R"({"objects": )" + c.objects + "}");
      // Reached only when nothing was thrown, which is right only for the cases without a reason.
      EXPECT_TRUE(c.why.empty()) << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.where, c.where);
      EXPECT_NE(e.why.find(c.why), std::string::npos) << e.why;
      // Needed because an empty reason is found in any text, so the check above would pass for a
      // scene that should have loaded.
      EXPECT_FALSE(c.why.empty()) << e.what();
    }
  }
}

// The catalogue is loaded on its own, without a scene, so a broken mesh is refused even when
// nothing uses it. In the first case nine numbers make three vertices, so the indices run from 0
// to 2; the 3 at position 2 is refused as "below 3" under /meshes/M/triangles/2.
TEST_F(Files, BrokenMeshesInTheCatalogueAreRefusedWithTheirPath) {
  struct Case {
    std::string meshes;
    std::string where;
    std::string why;
  } cases[] = {
      {R"({"M": {"vertices": [0, 0, 0, 1, 0, 0, 0, 0, 1], "triangles": [0, 1, 3]}})", "/meshes/M/triangles/2",
       "below 3"},
      {R"({"M": {"vertices": [0, 0, 0, 1, 0, 0, 0, 0, 1], "triangles": [0, -1, 2]}})", "/meshes/M/triangles/1",
       "below 3"},
      {R"({"M": {"vertices": [0, 0, 0, 1, 0], "triangles": []}})", "/meshes/M/vertices", "x, y, z"},
      {R"({"M": {"vertices": [0, 0, "a"], "triangles": []}})", "/meshes/M/vertices/2", "coordinate"},
      {R"({"M": {"vertices": [0, 0, 0], "triangles": [0, 0]}})", "/meshes/M/triangles", "three vertex"},
      {R"({"M": {"vertices": [], "triangles": [], "normals": []}})", "/meshes/M/normals", "unknown key"},
      {R"([1])", "/meshes", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meshes);
    write("assets.json", R"({"meshes": )" + c.meshes + "}");
    try {
      AssetCatalogue::load(dir / "assets.json");
      // Every case here must throw. This records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.where, c.where);
      EXPECT_NE(e.why.find(c.why), std::string::npos) << e.why;
    }
  }
}

}  // namespace
}  // namespace dc
