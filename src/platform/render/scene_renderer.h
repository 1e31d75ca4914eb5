#pragma once
// Draws the world of the running scenes into the current framebuffer, for
// each active camera in order of depth, in its viewport. The cameras of the
// lowest depth draw everything and clear the frame; a camera above them is
// an overlay (a HUD camera): it clears depth only and draws the objects
// under its own parent, so its buttons show over the world.
//
// What is drawn: renderers (their meshes or collider shapes, materials and
// texture colours) instanced by mesh and texture, lit by one directional
// light and ambient light, with distance fog; line renderers as flat strips
// facing the camera; particle systems as small cubes, as many as a second of
// their emission; text meshes in their object's plane. Drawing reads the
// game state and never changes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl.h"
#include "platform/render/material_library.h"
#include "platform/render/mesh_library.h"

namespace dc {

class Camera;
struct ClassInfo;
class Engine;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Renderer;
class TextMesh3D;
struct AssetCatalogue;

class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
  };
  struct Lighting {
    Vec3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Vec3 sunColour{0.7f};
    Vec3 ambient{0.45f};
    Vec3 fogColour{0.63f, 0.75f, 0.87f};  // also the sky
    float fogStart = 150, fogEnd = 1200;  // metres from the camera
    bool shadows = true;                  // the sun's, around where the world camera looks
  };

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL 3.3 context. Builds the shaders, the meshes and the
  // textures of the catalogue (files relative to `assetsDir`) and opens the
  // font for text meshes. False with `error` saying what failed (a missing
  // mesh, image or font file is named).
  bool init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error,
            const std::filesystem::path& fontFile = FontAtlas::kDefaultFont);
  void draw(const Engine& engine, int width, int height);
  // What the last draw cost.
  Stats stats() const noexcept { return stats_; }
  Lighting& lighting() noexcept { return lighting_; }

 private:
  // One mesh to draw at a world matrix.
  struct Item {
    std::uint64_t key;  // mesh, then texture: equal keys are drawn as one call
    const GameObject* owner;
    glm::mat4 model;
    Vec4 colour;
    Vec4 uvOffset;      // x, y: texture offset; z: 1 unlit
    Vec3 boundsCentre;  // a sphere round it in the world, for culling
    float boundsRadius;
  };
  struct Instance {
    glm::mat4 model;
    Vec4 colour;
    Vec4 uvOffset;
  };
  struct Batch {
    int mesh;
    GLuint texture;
    std::size_t first, count;
  };
  // Geometry built each frame (lines, text): a range of dynamicVertices_.
  struct Strip {
    const GameObject* owner;
    std::size_t first, count;
    Vec4 colour;
    bool text;
  };
  struct View {
    const Camera* camera;
    bool overlay;
  };

  void collect(const Engine& engine);
  void collectObject(const GameObject& g, double time);
  void addRenderer(const GameObject& g, const Renderer& r);
  void addShape(const GameObject& g, int mesh, const glm::mat4& local, const Material& m, Vec2 offset);
  void addParticles(const GameObject& g, const ParticleSystem& p, double time);
  void addItem(int mesh, GLuint texture, const GameObject& g, const glm::mat4& model, Vec4 colour, Vec4 uvOffset);
  void addText(const GameObject& g, const TextMesh3D& t);
  void drawView(const View& view, int width, int height);
  void buildLines(const GameObject* rig, const Vec3& eye);
  void uploadInstances();
  void bindInstanceAttributes(std::size_t firstInstance);
  void updateFontTexture();
  bool initShadows(std::string& error);
  // Draws the sun's depth map; false when there are no shadows this frame.
  bool drawShadows(int width, int height);

  MeshLibrary meshes_;
  MaterialLibrary materials_;
  FontAtlas font_;
  GlProgram program_;
  GlBuffer instanceBuffer_;
  std::size_t instanceCapacity_ = 0;
  GlVertexArray dynamicArray_;
  GlBuffer dynamicBuffer_;
  std::size_t dynamicCapacity_ = 0;
  GlTexture fontTexture_;
  std::uint64_t fontGeneration_ = ~std::uint64_t{0};
  bool ready_ = false;
  GlProgram shadowProgram_;
  GLint shadowLightUniform_ = -1;
  GlTexture shadowMap_;
  GlFramebuffer shadowFramebuffer_;
  bool shadowsReady_ = false;
  glm::mat4 lightViewProjection_{1};

  struct Uniforms {
    GLint viewProjection, cameraPosition, sunDirection, sunColour, ambient, fogColour, fog, texture, alphaTexture,
        lightViewProjection, shadows, shadowMap, shadowOffset;
  } uniforms_{};

  struct Classes {
    const ClassInfo *renderer, *line, *camera, *particles, *text;
  } classes_;
  Lighting lighting_;
  Stats stats_;
  // Reused from frame to frame.
  std::vector<Item> items_;
  std::vector<View> views_;
  struct Line {
    const LineRenderer* line;
    Vec4 colour;
  };
  std::vector<Line> lines_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;  // items_ by key
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  std::vector<MeshVertex> dynamicVertices_;
  std::vector<Strip> strips_;
  std::vector<MeshVertex> textVertices_;
  std::vector<Strip> texts_;
};

}  // namespace dc
