// The scene renderer drawing scenes built in code into a hidden surface:
// what lands in the middle of the frame, in which colour, and at what cost.
#include "platform/desktop/scene_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/ui/ui.h"
#include "desktop/gl_test_surface.h"

namespace dc {
namespace {

using Rgba = std::array<int, 4>;

// Near enough for colours that went through 8-bit blending.
bool close(Rgba a, Vec4 b) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - static_cast<int>(std::lround(b[i] * 255))) > 3) return false;
  return true;
}

TextureLook look(float r, float g, float b) { return {{r, g, b, 1}, ""}; }

class SceneRendererTest : public test::GlTest {
 protected:
  static constexpr Vec4 kRed{0.9f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.8f, 0.2f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    catalogue.textureLooks = {
        {"red", look(0.9f, 0.1f, 0.1f)}, {"green", look(0.1f, 0.8f, 0.2f)}, {"blue", look(0.1f, 0.2f, 0.9f)}};
    for (const auto& [name, l] : catalogue.textureLooks) catalogue.textures[name] = 0;
    engine = std::make_unique<Engine>(EngineConfig::codeOnly());
    scene = std::make_unique<Scene>("Test", 0);
  }
  void TearDown() override {
    renderer.reset();
    engine.reset();
    Log::clear();
  }
  // Unlit and without fog, so surfaces show their own colours exactly.
  void flatLight() {
    auto& l = renderer->lighting();
    l.shadows = false;
    l.sunColour = Vec3(0);
    l.ambient = Vec3(1);
    l.fogStart = l.fogEnd = 1e6f;
    l.fogColour = Vec3(0);
  }
  bool init(std::string& error) {
    renderer = std::make_unique<SceneRenderer>();
    return renderer->init(catalogue, dir, error);
  }
  void start() {
    std::string error;
    ASSERT_TRUE(init(error)) << error;
    flatLight();
    engine->runScene(std::move(scene));
    engine->step(1.0 / 60);
  }
  std::vector<std::uint8_t> frame() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->draw(*engine, surface->width(), surface->height());
    return surface->readPixels();
  }

  GameObject* object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* g = scene->addRoot(std::make_unique<GameObject>(name));
    if (parent) g->setParent(parent, false);
    g->setLocalPosition(at);
    return g;
  }
  Camera* camera(const std::string& name, Vec3 at, int depth = 0, GameObject* parent = nullptr) {
    auto* c = object(name, at, parent)->addComponent<Camera>();
    c->depth = depth;
    return c;
  }
  Renderer* box(const std::string& name, Vec3 at, Vec3 size, const std::string& texture, GameObject* parent = nullptr) {
    GameObject* g = object(name, at, parent);
    g->addComponent<BoxCollider>()->setSize(size);
    auto* r = g->addComponent<Renderer>();
    r->materials = {texture};
    return r;
  }

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dustcart_scene_renderer_test_" + std::to_string(::getpid()));
  AssetCatalogue catalogue;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(SceneRendererTest, ABoxBeforeTheCameraCoversTheMiddleInItsTexturesColour) {
  camera("Eye", {0, 0, -10});
  box("Left", {-2, 0, 0}, {4, 4, 1}, "red");
  box("Right", {2, 0, 0}, {4, 4, 1}, "green");
  box("Behind", {0, 0, -20}, {40, 40, 1}, "blue");  // behind the eye: not seen
  start();
  const auto rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 28, 24), kRed)) << pixel(rgba, 28, 24)[0];
  EXPECT_TRUE(close(pixel(rgba, 36, 24), kGreen)) << pixel(rgba, 36, 24)[1];
  // Around the boxes the camera clears to the sky (the fog colour).
  EXPECT_TRUE(close(pixel(rgba, 1, 1), Vec4(0, 0, 0, 1)));
}

TEST_F(SceneRendererTest, TexturesWithoutALookStillDifferAndLightShadesFaces) {
  camera("Eye", {0, 0, -10});
  box("Left", {-2, 0, 0}, {4, 4, 1}, "asphalt");
  box("Right", {2, 0, 0}, {4, 4, 1}, "grass");
  start();
  auto rgba = frame();
  const Rgba left = pixel(rgba, 28, 24), right = pixel(rgba, 36, 24);
  EXPECT_NE(left, right);
  EXPECT_TRUE(close(left, MaterialLibrary::colourFromName("asphalt")));

  // The default light: the face towards the eye is darker than its own colour
  // at full light, and brighter than ambient alone.
  renderer->lighting() = SceneRenderer::Lighting{};
  rgba = frame();
  const Vec4 own = MaterialLibrary::colourFromName("asphalt");
  const int lit = pixel(rgba, 28, 24)[0];
  EXPECT_LT(lit, own.r * 255);
  EXPECT_GT(lit, own.r * 255 * 0.45f - 1);
}

TEST_F(SceneRendererTest, ABoxInTheSunCastsAShadowOnTheGround) {
  Camera* eye = camera("Eye", {0, 30, 0});
  eye->gameObject().setLocalEulerAngles({90, 0, 0});  // looking straight down, +z up the frame
  box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "green");
  box("Crate", {0, 5, 0}, Vec3(4), "red");
  start();
  auto& light = renderer->lighting();
  light = SceneRenderer::Lighting{};
  light.sunDirection = Vec3(1, -1, 0);  // the shadow falls 5 m to +x of the crate
  light.fogStart = light.fogEnd = 1e6f;
  auto rgba = frame();
  const Rgba crate = pixel(rgba, 32, 24), shade = pixel(rgba, 40, 24), open = pixel(rgba, 22, 24);
  EXPECT_GT(crate[0], crate[1]) << "the crate in the middle";
  EXPECT_LT(shade[1] + 20, open[1]) << "the ground in the crate's shadow is darker";
  EXPECT_GT(shade[1], 0) << "ambient light still reaches it";

  light.shadows = false;
  rgba = frame();
  EXPECT_NEAR(pixel(rgba, 40, 24)[1], pixel(rgba, 22, 24)[1], 2) << "without shadows the ground is even";

  light.shadows = true;
  light.shadowMapSize = 256;  // the map is made again at its new size
  rgba = frame();
  EXPECT_LT(pixel(rgba, 40, 24)[1] + 20, pixel(rgba, 22, 24)[1]) << "a smaller map still shadows";
}

TEST_F(SceneRendererTest, AnOverlayCameraDrawsItsRigOverTheWorldInItsViewport) {
  camera("World Eye", {0, 0, -10});
  box("Wall", {0, 0, 0}, {40, 40, 1}, "red");
  // The rig far away looks at a blue world wall it must not draw, and at its
  // own green button.
  GameObject* rig = object("Rig", {0, 500, 0});
  Camera* hud = camera("Hud Eye", {0, 0, 0}, 2, rig);
  hud->rect = Vec4(0.5f, 0, 0.5f, 1);  // the right half
  box("Button", {0, 0, 5}, {1, 1, 0.1f}, "green", rig);
  box("Far Wall", {0, 500, 30}, {200, 200, 1}, "blue");
  start();
  const auto rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 48, 24), kGreen)) << "the button in the middle of the right half";
  EXPECT_TRUE(close(pixel(rgba, 62, 2), kRed)) << "the world shows around the rig, not the far wall";
  EXPECT_TRUE(close(pixel(rgba, 16, 24), kRed)) << "the left half is the world camera's alone";
}

TEST_F(SceneRendererTest, OfTwoWholeWindowCamerasAtOneDepthTheLaterShows) {
  camera("First", {0, 0, -10});
  box("Red", {0, 0, 0}, {4, 4, 1}, "red");
  camera("Second", {0, 100, -10});
  box("Green", {0, 100, 0}, {4, 4, 1}, "green");
  start();
  auto rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 32, 24), kGreen));
  EXPECT_EQ(renderer->stats().instances, 1) << "the hidden camera's view is not drawn";
  // Hierarchy order decides, not the order the cameras were last enabled in.
  Camera* first = engine->renderWorld().cameras()[0];
  first->setEnabled(false);
  first->setEnabled(true);
  rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 32, 24), kGreen));
}

TEST_F(SceneRendererTest, ManyBoxesAreOneCallWhateverTheirColours) {
  camera("Eye", {0, 0, -60});
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      box("B", {static_cast<float>(i - 10) * 2, static_cast<float>(j - 10) * 2, 0}, Vec3(1),
          (i + j) % 2 ? "red" : "blue");
  start();
  frame();
  // Colours ride on the instances: one call for the mesh and its (white) texture.
  EXPECT_EQ(renderer->stats().instances, 400);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(SceneRendererTest, ObjectsOutsideTheViewAreNotDrawn) {
  box("Seen", {0, 0, 0}, Vec3(1), "red");
  box("Aside", {500, 0, 0}, Vec3(1), "red");
  box("Behind", {0, 0, -30}, Vec3(1), "red");
  box("Fogged", {0, 0, 300}, Vec3(1), "red");
  box("Misted", {0, 0, 150}, Vec3(1), "red");
  camera("Eye", {0, 0, -10})->farClip = 2000;
  start();
  auto& light = renderer->lighting();
  light.fogStart = 100;
  light.fogEnd = 200;
  frame();
  // What lies wholly beyond the fog's end is the sky's colour: not drawn.
  EXPECT_EQ(renderer->stats().instances, 2) << "seen and misted";
}

TEST_F(SceneRendererTest, MeshesComeFromPrimitivesCollidersAndObjFiles) {
  std::filesystem::create_directories(dir / "meshes");
  std::ofstream(dir / "meshes" / "square.obj") << "v -2 -2 0\nv 2 -2 0\nv 2 2 0\nv -2 2 0\nf 1 2 3 4\n";
  catalogue.meshes["square"].file = "meshes/square.obj";
  camera("Eye", {0, 0, -10});
  auto* square = object("Square", {0, 0, 0})->addComponent<Renderer>();
  square->mesh = "square";
  square->materials = {"green"};
  // A sphere collider's shape, drawn where the square does not reach.
  GameObject* ball = object("Ball", {0, 3.5f, 0});
  ball->addComponent<SphereCollider>()->setRadius(1);
  ball->addComponent<Renderer>()->materials = {"blue"};
  // A plank 8 long, stood on end by its turn and centred below the square.
  auto* plank = object("Plank", {0, 0, 0})->addComponent<Renderer>();
  plank->mesh = "box";
  plank->meshSize = Vec3(8, 1, 1);
  plank->meshRotation = Vec3(0, 0, 90);
  plank->meshCenter = Vec3(0, -4.5f, 0);
  plank->materials = {"red"};
  start();
  const auto rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 32, 24), kGreen));
  EXPECT_TRUE(close(pixel(rgba, 32, 5), kBlue)) << pixel(rgba, 32, 5)[2];
  EXPECT_TRUE(close(pixel(rgba, 32, 44), kRed)) << "the plank reaches down, turned";
  EXPECT_FALSE(close(pixel(rgba, 20, 44), kRed)) << "and not sideways";
  std::filesystem::remove_all(dir);
}

TEST_F(SceneRendererTest, ImagesReadTheRightWayRoundAndShiftWithTheTextureOffset) {
  // Two texels, red on the left, green on the right (a binary PPM).
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "sign.ppm", std::ios::binary) << "P6 2 1 255\n" << std::string("\xff\x00\x00\x00\xff\x00", 6);
  catalogue.textureLooks["sign"] = {{1, 1, 1, 1}, "sign.ppm"};
  catalogue.textures["sign"] = 0;
  camera("Eye", {0, 0, -10});
  Renderer* board = box("Board", {0, 0, 0}, {6, 6, 1}, "sign");
  start();
  auto rgba = frame();
  // A quarter in from each side the texel's own colour, as linear filtering
  // leaves it at a texel's centre.
  const int x0 = 32 - 7, x1 = 32 + 7;
  EXPECT_GT(pixel(rgba, x0, 24)[0], 200) << "red on the left";
  EXPECT_GT(pixel(rgba, x1, 24)[1], 200) << "green on the right";
  board->mainTextureOffset = Vec2(0.5f, 0);
  board->mainTexture = "sign";
  rgba = frame();
  EXPECT_GT(pixel(rgba, x0, 24)[1], 200) << "the offset shifts the picture by half";
  EXPECT_GT(pixel(rgba, x1, 24)[0], 200);
  std::filesystem::remove_all(dir);
}

TEST_F(SceneRendererTest, MissingFilesAreErrorsNamingThem) {
  struct Case {
    const char* what;
    std::function<void(AssetCatalogue&, std::filesystem::path&)> set;
    std::string named;
  } cases[] = {
      {"mesh", [](AssetCatalogue& c, auto&) { c.meshes["truck"].file = "meshes/truck.obj"; }, "meshes/truck.obj"},
      {"image",
       [](AssetCatalogue& c, auto&) {
         c.textureLooks["paint"] = {{1, 1, 1, 1}, "paint.png"};
       },
       "paint.png"},
      {"font", [](AssetCatalogue&, std::filesystem::path& font) { font = "/nowhere/font.ttf"; }, "/nowhere/font.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetCatalogue cat;
    std::filesystem::path font = FontAtlas::kDefaultFont;
    c.set(cat, font);
    SceneRenderer r;
    std::string error;
    EXPECT_FALSE(r.init(cat, dir, error, font));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // Not drawing after a failed set-up is safe.
    r.draw(*engine, 8, 8);
    EXPECT_EQ(r.stats().drawCalls, 0);
  }
}

// A face of an .obj file the catalogue names that refers to a vertex the
// file lacks stops the set-up, naming the mesh, the file, the line and the
// index, whether the index is too large or reaches back too far.
TEST_F(SceneRendererTest, AnObjFaceReferringToNothingIsRefusedThroughTheCatalogue) {
  std::filesystem::create_directories(dir / "meshes");
  std::ofstream(dir / "assets.json") << R"({"meshes": {"truck": {"file": "meshes/truck.obj"}}})";
  const AssetCatalogue assets = AssetCatalogue::load(dir / "assets.json");
  const std::string triangle = "# truck\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  for (const auto& [face, why] : {std::pair{"f 1 2 9", "vertex index 9, but there are 3 vertices"},
                                  std::pair{"f -1 -2 -4", "vertex index -4 reaches before the first"}}) {
    std::ofstream(dir / "meshes" / "truck.obj") << triangle << face << "\n";
    SceneRenderer r;
    std::string error;
    EXPECT_FALSE(r.init(assets, dir, error));
    EXPECT_NE(error.find("mesh 'truck': mesh file " + (dir / "meshes" / "truck.obj").string() + " line 6: " + why),
              std::string::npos)
        << error;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SceneRendererTest, LinesParticlesAndTextShow) {
  camera("Eye", {0, 0, -10});
  GameObject* route = object("Route", {0, 0, 0});
  auto* line = route->addComponent<LineRenderer>();
  line->startWidth = line->endWidth = 1;
  line->positions = {{-10, 0, 0}, {10, 0, 0}};
  route->addComponent<Renderer>()->materials = {"red"};
  GameObject* dust = object("Dust", {0, -100, 0});  // out of sight: counted, not seen
  dust->addComponent<ParticleSystem>()->emissionRate = 30;
  GameObject* sign = object("Sign", {0, 3, 0});
  auto* text = sign->addComponent<TextMesh3D>();
  text->text = "HELLO";
  text->color = kBlue;
  text->characterSize = 2;
  GameObject* banner = object("Banner", {0, -3, 0});
  banner->addComponent<RectTransform>();
  banner->addComponent<TextMesh3D>()->characterSize = 2;
  banner->getComponent<TextMesh3D>()->text = "AWAY";
  start();
  const auto rgba = frame();
  EXPECT_TRUE(close(pixel(rgba, 32, 24), kRed)) << "the line across the middle in its renderer's colour";
  int textPixels = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) textPixels += close(pixel(rgba, x, y), kBlue);
  EXPECT_GT(textPixels, 10);
  // A text mesh on a UI object is the UI's text, not the world's.
  int bannerPixels = 0;
  for (int y = 28; y < 48; ++y)
    for (int x = 0; x < 64; ++x) bannerPixels += pixel(rgba, x, y) != pixel(rgba, 0, 47);
  EXPECT_EQ(bannerPixels, 0);
  // The line's box is not drawn: the renderer is its material. The particles
  // are culled, so only the strips count as instances.
  EXPECT_EQ(renderer->stats().instances, 0);
  EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(SceneRendererTest, ParticlesShowASecondOfTheirEmission) {
  camera("Eye", {0, 0, -10});
  object("Smoke", {0, 0, 0})->addComponent<ParticleSystem>()->emissionRate = 40;
  object("Stopped", {1, 0, 0})->addComponent<ParticleSystem>()->playing = false;
  start();
  frame();
  EXPECT_EQ(renderer->stats().instances, 40);
}

// The renderer keeps what each renderer draws from frame to frame: it must
// follow the components as they come, go and change.
TEST_F(SceneRendererTest, WhatARendererDrawsFollowsItsObjectsComponents) {
  camera("Eye", {0, 0, -10});
  GameObject* g = object("Thing", {0, 0, 0});
  auto* r = g->addComponent<Renderer>();
  r->materials = {"red"};
  r->meshSize = Vec3(1);
  start();
  EXPECT_FALSE(close(pixel(frame(), 32, 38), kRed)) << "a box of meshSize, small";
  g->addComponent<BoxCollider>()->setSize({8, 8, 1});
  EXPECT_TRUE(close(pixel(frame(), 32, 38), kRed)) << "a collider added later gives its shape";
  r->materials = {"green"};
  EXPECT_TRUE(close(pixel(frame(), 32, 38), kGreen)) << "a new material";
  r->setEnabled(false);
  frame();
  EXPECT_EQ(renderer->stats().instances, 0) << "disabled";
  r->setEnabled(true);
  auto* line = g->addComponent<LineRenderer>();
  line->positions = {{-10, 3, 0}, {10, 3, 0}};
  EXPECT_TRUE(close(pixel(frame(), 32, 38), Vec4(0, 0, 0, 1))) << "the material of a line beside it";
  line->setEnabled(false);
  EXPECT_TRUE(close(pixel(frame(), 32, 38), kGreen)) << "and a shape again once the line is off";
  GameObject::destroy(g->getComponent<BoxCollider>());
  engine->step(1.0 / 60);
  EXPECT_FALSE(close(pixel(frame(), 32, 38), kGreen)) << "the collider gone";
}

// Faces that point away are not drawn, so a box turned inside out by a
// mirroring scale must still show its outside (not its far side's inside,
// past the green core it holds), and cast its shadow.
TEST_F(SceneRendererTest, MirroredBoxesShowAndCastLikeOthers) {
  for (const Vec3 scale : {Vec3(1), Vec3(-1, 1, 1), Vec3(1, -1, -1), Vec3(-1, -1, -1)}) {
    SCOPED_TRACE(::testing::Message() << scale.x << " " << scale.y << " " << scale.z);
    scene = std::make_unique<Scene>("Test", 0);
    Camera* eye = camera("Eye", {0, 30, 0});
    eye->gameObject().setLocalEulerAngles({90, 0, 0});
    box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "green");
    auto* cube = object("Crate", {0, 5, 0})->addComponent<Renderer>();
    cube->mesh = "box";
    cube->meshSize = 4.0f * scale;
    cube->materials = {"red"};
    box("Core", {0, 5, 0}, Vec3(2), "green");
    start();
    auto& light = renderer->lighting();
    light = SceneRenderer::Lighting{};
    light.sunDirection = Vec3(1, -1, 0);
    light.fogStart = light.fogEnd = 1e6f;
    const auto rgba = frame();
    const Rgba crate = pixel(rgba, 32, 24), shade = pixel(rgba, 40, 24), open = pixel(rgba, 22, 24);
    EXPECT_GT(crate[0], crate[1] + 40) << "the crate's outside, not its core";
    EXPECT_LT(shade[1] + 20, open[1]) << "its shadow";
  }
}

// Inner faces are culled by one rule for every closed primitive: each
// triangle must turn the same way about its outward normals as the box's.
TEST(MeshLibraryWinding, ClosedPrimitivesAreWoundAlike) {
  for (const auto p : {MeshLibrary::Box, MeshLibrary::Sphere, MeshLibrary::Cylinder, MeshLibrary::Capsule}) {
    SCOPED_TRACE(static_cast<int>(p));
    const MeshData m = MeshLibrary::primitive(p);
    int wrong = 0, faces = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const auto at = [&](std::size_t k) {
        const MeshVertex& v = m.vertices[m.indices[i + k]];
        return std::pair{Vec3(v.position[0], v.position[1], v.position[2]),
                         Vec3(v.normal[0], v.normal[1], v.normal[2])};
      };
      const auto [a, na] = at(0);
      const auto [b, nb] = at(1);
      const auto [c, nc] = at(2);
      const Vec3 turn = glm::cross(b - a, c - a);
      if (glm::length(turn) < 1e-6f) continue;  // the poles' slivers
      ++faces;
      wrong += glm::dot(turn, na + nb + nc) >= 0;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(wrong, 0);
  }
}

// Seen from the side and from above, each closed primitive shows its
// outside, not its far inner faces past the green core it holds.
TEST_F(SceneRendererTest, ClosedPrimitivesShowTheirOutsides) {
  for (const char* mesh : {"box", "sphere", "cylinder", "capsule"}) {
    for (const bool above : {false, true}) {
      SCOPED_TRACE(std::string(mesh) + (above ? " from above" : " from the side"));
      scene = std::make_unique<Scene>("Test", 0);
      Camera* eye = camera("Eye", above ? Vec3(0, 10, 0) : Vec3(0, 0, -10));
      if (above) eye->gameObject().setLocalEulerAngles({90, 0, 0});
      auto* shell = object("Shell", {0, 0, 0})->addComponent<Renderer>();
      shell->mesh = mesh;
      shell->meshSize = Vec3(5);
      shell->materials = {"red"};
      box("Core", {0, 0, 0}, Vec3(1), "green");
      start();
      EXPECT_TRUE(close(pixel(frame(), 32, 24), kRed));
    }
  }
}

// The sun's map holds what stands up; a slab throws no shadow worth its
// texels, and what the camera cannot see the shadow of is left out.
TEST_F(SceneRendererTest, TheShadowMapHoldsWhatStandsUpNearTheView) {
  Camera* eye = camera("Eye", {0, 30, 0});
  eye->gameObject().setLocalEulerAngles({90, 0, 0});
  box("Ground", {0, -0.5f, 0}, {100, 1, 100}, "green");
  box("Road", {0, 0.05f, 0}, {8, 0.1f, 100}, "blue");
  box("Crate", {0, 5, 0}, Vec3(4), "red");
  box("Post", {6, 2, 0}, {0.3f, 4, 0.3f}, "red");
  box("Far Crate", {600, 5, 0}, Vec3(4), "red");
  start();
  renderer->lighting().shadows = true;
  frame();
  EXPECT_EQ(renderer->stats().shadowInstances, 2) << "the crate and the post";
}

}  // namespace
}  // namespace dc
