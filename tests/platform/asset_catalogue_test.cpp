// The catalogue's looks for the window: texture colours and images, mesh
// files, beside the plain names and triangles it always read.
#include "platform/scene/asset_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/scene.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

namespace dc {
namespace {

// Writes a catalogue as JSON text to a temporary file, loads it through AssetCatalogue::load and
// checks either the resulting maps or the SceneError thrown. The last test goes one step further
// and hands a loaded catalogue to a SceneLoader, which checks a Renderer's mesh name against it.
// The process id in the file name keeps test processes that run side by side from overwriting each
// other's file.
class AssetCatalogueTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(file); }
  // The stream is a temporary that closes at the end of its statement, so the whole text is on
  // disk before load opens the file. A second call replaces the first text.
  AssetCatalogue read(const std::string& text) {
    std::ofstream(file) << text;
    return AssetCatalogue::load(file);
  }
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("dustcart_asset_catalogue_test_" + std::to_string(::getpid()) + ".json");
};

TEST_F(AssetCatalogueTest, TexturesMayCarryAColourAndAnImageBesideNamesOnly) {
  const AssetCatalogue a = read(R"({"textures": [
      "plain",
      {"name": "paint", "color": [1, 0.5, 0]},
      {"name": "glass", "color": [0.5, 0.6, 0.7, 0.4], "image": "textures/glass.png"}],
    "meshes": {"truck": {"file": "meshes/truck.obj"},
               "ramp": {"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [0, 1, 2]}}})");
  for (const char* name : {"plain", "paint", "glass"}) EXPECT_TRUE(a.find("texture", name)) << name;
  // A texture given as a bare string is known by name but gets no entry in textureLooks, so a
  // reader of that map must expect names to be absent.
  EXPECT_EQ(a.textureLooks.count("plain"), 0u);
  const TextureLook& paint = a.textureLooks.at("paint");
  // Three colour numbers are enough: the fourth is filled in as 1, while "glass" gives its own
  // 0.4.
  EXPECT_EQ(paint.color, (std::array<float, 4>{1, 0.5f, 0, 1}));
  EXPECT_TRUE(paint.image.empty());
  const TextureLook& glass = a.textureLooks.at("glass");
  EXPECT_FLOAT_EQ(glass.color[3], 0.4f);
  EXPECT_EQ(glass.image, "textures/glass.png");
  EXPECT_EQ(a.meshes.at("truck").file, "meshes/truck.obj");
  EXPECT_TRUE(a.meshes.at("truck").triangles.empty());
  EXPECT_EQ(a.meshes.at("ramp").triangles.size(), 3u);
}

TEST_F(AssetCatalogueTest, BadLooksAreRefusedWithWhereAndWhy) {
  struct Case {
    const char* text;
    const char* where;
    const char* why;
  } cases[] = {
      {R"({"textures": [{"color": [1, 1, 1]}]})", "/textures/0", "expected {\"name\""},
      {R"({"textures": [{"name": "a", "color": [1, 1]}]})", "/textures/0/color", "[r, g, b]"},
      {R"({"textures": [{"name": "a", "color": [1, 2, 1]}]})", "/textures/0/color/1", "from 0 to 1"},
      {R"({"textures": [{"name": "a", "image": 3}]})", "/textures/0/image", "image file"},
      {R"({"textures": [{"name": "a", "shine": 1}]})", "/textures/0/shine", "unknown key"},
      {R"({"meshes": {"m": {"file": ""}}})", "/meshes/m/file", ".obj file"},
      {R"({"meshes": {"m": {"file": "m.obj", "vertices": [], "triangles": []}}})", "/meshes/m", "not both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      read(c.text);
      // Reached only when read returns without throwing, so a bad catalogue that loads fails the
      // test.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(e.where.find(c.where), std::string::npos) << e.what();
      EXPECT_NE(e.why.find(c.why), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetCatalogueTest, ARendererNamesAPrimitiveOrACatalogueMesh) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("dustcart_renderer_mesh_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": [{"name": "Test", "file": "test.json"}]})";
  const AssetCatalogue assets = read(R"({"meshes": {"truck": {"file": "truck.obj"}}})");
  // Each call rewrites test.json and uses a new SceneLoader, so nothing carries over from the mesh
  // tried before. The name is pasted into the JSON as it is, so it must hold no quotes or
  // backslashes.
  const auto load = [&](const std::string& mesh) {
    std::ofstream(dir / "scenes" / "test.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "fields": {"mesh": ")" + mesh +
               R"("}}]}]})";
    SceneLoader loader(dir, &assets);
    loader.loadBuildList();
    return loader.loadScene(*loader.entry(0));
  };
  for (const char* good : {"", "cylinder", "truck"}) EXPECT_NO_THROW(load(good)) << good;
  try {
    load("lorry");
    ADD_FAILURE() << "an unknown mesh loaded";
  } catch (const SceneError& e) {
    // An unknown mesh is reported at the component, the first one of the first object, and not at
    // its "mesh" field.
    EXPECT_EQ(e.where, "/objects/0/components/0");
    EXPECT_NE(e.why.find("no mesh \"lorry\""), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dc
