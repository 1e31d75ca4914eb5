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
//
// The renderer walks the engine's render world (the live render-state
// components), not the scenes. Each frame it gathers the renderers' shapes
// with their world boxes, culls them per camera and for the sun, sorts each
// view's opaque surfaces near to far, uploads every pass's instances at once
// and then draws: the shadow map (shadow_pass.h), then the views, lines and
// text last (dynamic_geometry.h). The shaders are in scene_shaders.h.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/desktop/dynamic_geometry.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/material_library.h"
#include "platform/desktop/mesh_library.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/desktop/shadow_pass.h"

namespace dc {

class Camera;
class Collider;
class Engine;
class GameObject;
class LineRenderer;
class Renderer;
struct AssetCatalogue;

class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;        // of meshes, in the views
    int shadowInstances = 0;  // drawn into the shadow map
  };
  struct Lighting {
    Vec3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Vec3 sunColour{0.7f};
    Vec3 ambient{0.45f};
    Vec3 fogColour{0.63f, 0.75f, 0.87f};              // also the sky
    float fogStart = 150, fogEnd = 1200;              // metres from the camera
    bool shadows = true;                              // the sun's, over what the world camera sees
    int shadowMapSize = ShadowPass::kDefaultMapSize;  // texels a side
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
    std::uint64_t key;  // batchKey(): equal keys are drawn as one call
    const GameObject* owner;
    glm::mat4 model;
    Vec4 colour;
    Vec4 uvOffset;  // x, y: texture offset; z: 1 unlit
    Vec3 centre;    // the box round it in the world, for culling
    Vec3 half;
    bool casts;  // into the shadow map
  };
  struct Instance {
    glm::mat4 model;
    Vec4 colour;
    Vec4 uvOffset;
  };
  // An item in a pass, by batch and then by distance.
  struct Entry {
    std::uint64_t key;
    float distance;
    std::uint32_t item;
  };
  struct Batch {
    std::uint64_t key;
    std::size_t first, count;  // in instances_
    float nearest;
  };
  struct View {
    const Camera* camera;
    bool overlay;
    int x, y, w, h;
    glm::mat4 viewProjection;
    Vec3 eye;
    std::size_t firstBatch, endBatch;  // in batches_
    std::size_t firstStrip, endStrip;  // in the dynamic geometry's strips
    std::size_t firstStripInstance;    // one instance each, in instances_
  };
  // What a renderer draws, resolved once and checked each frame: the
  // object's colliders (when it names no mesh), the mesh it names, its
  // materials and a line renderer beside it, whose material it then is.
  struct RendererCache {
    ObjectHandle renderer;
    std::size_t components = 0;  // the object's, when resolved
    std::string mesh;
    int meshId = -1;
    Ref<LineRenderer> line;
    std::vector<Ref<Collider>> colliders;
    std::string mainTexture;
    std::vector<std::string> materials;
    std::vector<Material> looks;  // by material slot
  };

  void gather(const Engine& engine);
  RendererCache& cacheFor(std::size_t index, const Renderer& r);
  void addRenderer(const Renderer& r, RendererCache& cache);
  void addShape(const GameObject& g, int mesh, const glm::mat4& local, const Material& m, Vec2 offset);
  void addItem(int mesh, GLuint texture, const GameObject& g, const glm::mat4& model, Vec4 colour, Vec4 uvOffset);
  void gatherLines(const Engine& engine);
  void gatherText(const Engine& engine);
  void gatherViews(const Engine& engine, int width, int height);
  bool planShadows();
  void planView(View& view);
  // Sorts entries_ into batches of instances, and empties it.
  void addBatches();
  void drawBatches(std::size_t first, std::size_t end, bool shadowPass);
  void drawView(const View& view, bool shadows);
  void uploadInstances();
  void bindInstanceAttributes(std::size_t firstInstance);
  void updateFontTexture();
  std::uint64_t batchKey(int mesh, GLuint texture, const glm::mat4& model) const;

  MeshLibrary meshes_;
  MaterialLibrary materials_;
  FontAtlas font_;
  SceneShaders shaders_;
  ShadowPass shadow_;
  DynamicGeometry dynamic_;
  GlBuffer instanceBuffer_;
  std::size_t instanceCapacity_ = 0;  // bytes
  GlTexture fontTexture_;
  std::uint64_t fontGeneration_ = ~std::uint64_t{0};
  bool ready_ = false;
  double time_ = 0;

  Lighting lighting_;
  Stats stats_;
  // Reused from frame to frame.
  std::vector<RendererCache> caches_;  // by the renderer's place in the render world
  std::vector<Item> items_;
  std::vector<View> views_;
  std::vector<DynamicGeometry::Line> lines_;
  std::vector<Entry> entries_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;
  std::size_t shadowBatches_ = 0;  // the first batches_, drawn into the shadow map
};

}  // namespace dc
