#include "platform/desktop/scene_renderer.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/mesh_collider.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/media/render.h"
#include "platform/media/render_world.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// A batch key: flags, then mesh, then texture. Opaque batches sort before
// cut-out ones.
constexpr std::uint64_t kCutOut = 1ull << 62;    // drawn by the program that drops transparent texels
constexpr std::uint64_t kTwoSided = 1ull << 61;  // an open mesh: both sides of its faces show
constexpr std::uint64_t kMirrored = 1ull << 60;  // a world matrix that turns the mesh inside out
constexpr std::uint64_t kMeshBits = (1ull << 28) - 1;

int meshOf(std::uint64_t key) { return static_cast<int>((key >> 32) & kMeshBits); }
GLuint textureOf(std::uint64_t key) { return static_cast<GLuint>(key & 0xffffffffu); }
// The shadow pass draws depth only: its batches go by mesh and faces.
std::uint64_t shadowKey(std::uint64_t key) { return key & (kTwoSided | kMirrored | (kMeshBits << 32)); }

// Fragments at least this far from the eye are all fog, the sky's colour.
float fogWall(float start, float end) { return std::max(end, start + 0.001f); }

bool owns(const GameObject* rig, const GameObject* g) { return rig == nullptr || g == rig || g->isChildOf(rig); }

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // Whether any of a box (centre, half extents) may be inside.
  bool sees(const Vec3& centre, const Vec3& half) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -glm::dot(glm::abs(Vec3(p)), half)) return false;
    return true;
  }
};

// A camera's projection, GL's way round: the camera looks down its +z with
// +y up; GL's eye looks down -z.
glm::mat4 viewProjectionOf(const Camera& camera, float aspect, float nearClip, float farClip) {
  const glm::mat4 projection =
      camera.orthographic
          ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect, -camera.orthographicSize,
                       camera.orthographicSize, nearClip, farClip)
          : glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
  const GameObject& g = camera.gameObject();
  const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1), g.position()) * glm::mat4_cast(g.rotation());
  return projection * glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(eyeToWorld);
}

// An object's place in hierarchy order: its scene (the running one first),
// then its index among the roots, then among each parent's children.
constexpr std::size_t kMaxPath = 32;
struct HierarchyPath {
  std::array<std::size_t, kMaxPath> steps{};
  std::size_t length = 0;

  HierarchyPath(const GameObject& g, const Engine& engine) {
    std::array<const GameObject*, kMaxPath> chain{};
    std::size_t n = 0;
    for (const GameObject* at = &g; at != nullptr && n < kMaxPath - 1; at = at->parent()) chain[n++] = at;
    const GameObject* root = chain[n - 1];
    steps[length++] = root->scene() == engine.activeScene() ? 0 : 1;
    std::size_t rootIndex = 0;
    if (const Scene* scene = root->scene()) {
      const auto& roots = scene->roots();
      while (rootIndex < roots.size() && roots[rootIndex].get() != root) ++rootIndex;
    }
    steps[length++] = rootIndex;
    for (std::size_t k = n - 1; k > 0; --k) {
      const GameObject* parent = chain[k];
      const GameObject* child = chain[k - 1];
      std::size_t index = 0;
      while (index < parent->childCount() && parent->child(index) != child) ++index;
      steps[length++] = index;
    }
  }
  bool operator<(const HierarchyPath& o) const {
    return std::lexicographical_compare(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(length),
                                        o.steps.begin(), o.steps.begin() + static_cast<std::ptrdiff_t>(o.length));
  }
};

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error,
                         const std::filesystem::path& fontFile) {
  ready_ = false;
  // Errors left by earlier GL work are not this set-up's.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (!shaders_.build(error)) return false;
  if (!meshes_.init(catalogue, assetsDir, error)) return false;
  if (!materials_.init(catalogue, assetsDir, error)) return false;
  if (!font_.load(fontFile, error)) return false;
  instanceBuffer_ = GlBuffer::create();
  instanceCapacity_ = 0;
  dynamic_.init();
  fontTexture_ = GlTexture::create();
  fontGeneration_ = ~std::uint64_t{0};
  shadow_.init(lighting_.shadowMapSize);
  caches_.clear();
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = fmt::format("the scene renderer's GL set-up failed (error 0x{:x})", status);
    return false;
  }
  ready_ = true;
  return true;
}

// ---- gathering what to draw

std::uint64_t SceneRenderer::batchKey(int mesh, GLuint texture, const glm::mat4& model) const {
  std::uint64_t key = (static_cast<std::uint64_t>(mesh) << 32) | texture;
  if (texture != materials_.white()) key |= kCutOut;
  // The primitives but the plane are closed; a catalogue's mesh may not be.
  if (mesh == MeshLibrary::Plane || mesh >= MeshLibrary::kPrimitiveCount) key |= kTwoSided;
  if (glm::determinant(glm::mat3(model)) < 0) key |= kMirrored;
  return key;
}

void SceneRenderer::gather(const Engine& engine) {
  items_.clear();
  time_ = engine.time();
  const RenderWorld& world = engine.renderWorld();
  const auto renderers = world.renderers();
  if (caches_.size() < renderers.size()) caches_.resize(renderers.size());
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const Renderer& r = *renderers[i];
    if (r.destroyQueued() || r.gameObject().destroyQueued()) continue;
    RendererCache& cache = cacheFor(i, r);
    // A renderer beside a line renderer is the line's material.
    if (const LineRenderer* line = cache.line.get(); line && line->isActiveAndEnabled()) continue;
    addRenderer(r, cache);
  }
  const GLuint white = materials_.white();
  for (const ParticleSystem* p : world.particles()) {
    const GameObject& g = p->gameObject();
    if (!p->isPlaying() || g.destroyQueued()) continue;
    DynamicGeometry::forEachParticle(g, *p, time_, [&](const glm::mat4& model) {
      addItem(MeshLibrary::Box, white, g, model, p->startColor, Vec4(0, 0, 1, 0));
    });
  }
}

SceneRenderer::RendererCache& SceneRenderer::cacheFor(std::size_t index, const Renderer& r) {
  RendererCache& c = caches_[index];
  const GameObject& g = r.gameObject();
  if (c.renderer != r.handle() || c.components != g.components().size() || c.mesh != r.mesh) {
    c.renderer = r.handle();
    c.components = g.components().size();
    c.mesh = r.mesh;
    c.meshId = r.mesh.empty() ? -1 : meshes_.find(r.mesh);
    if (!r.mesh.empty() && c.meshId < 0) c.meshId = MeshLibrary::Box;
    c.line = nullptr;
    c.colliders.clear();
    for (const auto& component : g.components()) {
      if (!c.line)
        if (auto* line = dynamic_cast<LineRenderer*>(component.get())) c.line = line;
      if (r.mesh.empty())
        if (auto* collider = dynamic_cast<Collider*>(component.get())) c.colliders.emplace_back(collider);
    }
    c.looks.clear();
  }
  if (c.looks.empty() || c.mainTexture != r.mainTexture || c.materials != r.materials) {
    c.mainTexture = r.mainTexture;
    c.materials = r.materials;
    c.looks.clear();
    for (std::size_t slot = 0; slot < std::max<std::size_t>(1, c.colliders.size()); ++slot) {
      if (!r.mainTexture.empty()) {
        c.looks.push_back(materials_.find(r.mainTexture));
      } else if (r.materials.empty()) {
        c.looks.push_back({Vec4(0.8f, 0.8f, 0.8f, 1), materials_.white()});
      } else {
        c.looks.push_back(materials_.find(r.materials[std::min(slot, r.materials.size() - 1)]));
      }
    }
  }
  return c;
}

void SceneRenderer::addRenderer(const Renderer& r, RendererCache& cache) {
  const GameObject& g = r.gameObject();
  const auto material = [&](std::size_t slot) -> const Material& {
    return cache.looks[std::min(slot, cache.looks.size() - 1)];
  };
  const Vec2 offset = r.mainTextureOffset;
  const auto own = [&] {
    return glm::translate(glm::mat4(1), r.meshCenter) * glm::mat4_cast(quatFromEuler(r.meshRotation)) *
           glm::scale(glm::mat4(1), r.meshSize);
  };
  if (cache.meshId >= 0) {
    addShape(g, cache.meshId, own(), material(0), offset);
    return;
  }
  std::size_t shapes = 0;
  for (const Ref<Collider>& ref : cache.colliders) {
    const Collider* collider = ref.get();
    if (!collider || collider->destroyQueued()) continue;
    const glm::mat4 at = glm::translate(glm::mat4(1), collider->center());
    const Material& m = material(shapes);
    switch (collider->shape()) {
      case Collider::Shape::Box:
        addShape(g, MeshLibrary::Box, glm::scale(at, static_cast<const BoxCollider*>(collider)->size()), m, offset);
        break;
      case Collider::Shape::Sphere:
        addShape(g, MeshLibrary::Sphere,
                 glm::scale(at, Vec3(2 * static_cast<const SphereCollider*>(collider)->radius())), m, offset);
        break;
      case Collider::Shape::Capsule: {
        const auto* capsule = static_cast<const CapsuleCollider*>(collider);
        // The capsule mesh runs along y: turn it onto the collider's axis.
        glm::mat4 turn(1);
        if (capsule->direction() == 0) turn = glm::rotate(glm::mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
        if (capsule->direction() == 2) turn = glm::rotate(glm::mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
        const float d = 2 * capsule->radius();
        const float h = std::max(capsule->height(), d);
        addShape(g, MeshLibrary::Capsule, glm::scale(at * turn, Vec3(d, h / 2, d)), m, offset);
        break;
      }
      case Collider::Shape::Mesh: {
        const int mesh = meshes_.find(static_cast<const MeshCollider*>(collider)->mesh());
        if (mesh >= 0) addShape(g, mesh, at, m, offset);
        break;
      }
    }
    ++shapes;
  }
  if (shapes == 0) addShape(g, MeshLibrary::Box, own(), material(0), offset);
}

void SceneRenderer::addShape(const GameObject& g, int mesh, const glm::mat4& local, const Material& m, Vec2 offset) {
  addItem(mesh, m.texture, g, g.localToWorld() * local, m.colour, Vec4(offset, 0, 0));
}

// The item with its world box, found once a frame for every camera and the shadow pass.
void SceneRenderer::addItem(int mesh, GLuint texture, const GameObject& g, const glm::mat4& model, Vec4 colour,
                            Vec4 uvOffset) {
  // An untextured surface this transparent was never drawn.
  if (texture == materials_.white() && colour.a < 0.02f) return;
  const GpuMesh& gpu = meshes_.mesh(mesh);
  const glm::mat3 turn(model);
  const Vec3 half =
      glm::abs(turn[0]) * gpu.boxHalf.x + glm::abs(turn[1]) * gpu.boxHalf.y + glm::abs(turn[2]) * gpu.boxHalf.z;
  const bool casts = uvOffset.z < 0.5f && ShadowPass::casts(half);  // unlit things (particles) cast nothing
  items_.push_back(
      {batchKey(mesh, texture, model), &g, model, colour, uvOffset, Vec3(model * Vec4(gpu.boxCentre, 1)), half, casts});
}

void SceneRenderer::gatherLines(const Engine& engine) {
  lines_.clear();
  for (const LineRenderer* line : engine.renderWorld().lines()) {
    const GameObject& g = line->gameObject();
    if (g.destroyQueued()) continue;
    Vec4 colour(1);
    for (const auto& c : g.components()) {
      const auto* renderer = dynamic_cast<const Renderer*>(c.get());
      if (renderer == nullptr || !renderer->isActiveAndEnabled()) continue;
      const std::string& name = !renderer->mainTexture.empty() ? renderer->mainTexture
                                : renderer->materials.empty()  ? std::string()
                                                               : renderer->materials.front();
      if (!name.empty()) colour = materials_.find(name).colour;
      break;
    }
    lines_.push_back({line, colour});
  }
}

void SceneRenderer::gatherText(const Engine& engine) {
  const auto layOut = [&] {
    dynamic_.clearText();
    for (const TextMesh3D* t : engine.renderWorld().texts()) {
      const GameObject& g = t->gameObject();
      // On a UI object the text is the UI's to draw.
      if (g.destroyQueued() || g.getComponent<RectTransform>()) continue;
      dynamic_.addText(g, *t, font_);
    }
  };
  const std::uint64_t generation = font_.generation();
  layOut();
  // A full atlas started over while text was laid out: lay it all out again
  // against the new atlas (it fits: it held all of it once it was empty).
  if (font_.generation() != generation) layOut();
}

void SceneRenderer::gatherViews(const Engine& engine, int width, int height) {
  views_.clear();
  for (const Camera* c : engine.renderWorld().cameras())
    if (!c->gameObject().destroyQueued())
      views_.push_back({c, false, 0, 0, 0, 0, glm::mat4(1), Vec3(0), 0, 0, 0, 0, 0});
  // By depth, then in hierarchy order (insertion: few cameras, no buffer).
  const auto before = [&](const View& a, const View& b) {
    if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
    return HierarchyPath(a.camera->gameObject(), engine) < HierarchyPath(b.camera->gameObject(), engine);
  };
  for (std::size_t i = 1; i < views_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(views_[j], views_[j - 1]); --j) std::swap(views_[j], views_[j - 1]);
  if (views_.empty()) return;
  const int base = views_.front().camera->depth;
  for (auto& v : views_) v.overlay = v.camera->depth > base;
  // A base camera over the whole window hides every base camera before it.
  std::size_t first = 0;
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (!views_[i].overlay && views_[i].camera->rect == Vec4(0, 0, 1, 1)) first = i;
  views_.erase(views_.begin(), views_.begin() + static_cast<std::ptrdiff_t>(first));
  for (View& v : views_) {
    const Camera& camera = *v.camera;
    // A rect that is not all finite draws into the whole window.
    const bool finite = std::isfinite(camera.rect.x) && std::isfinite(camera.rect.y) && std::isfinite(camera.rect.z) &&
                        std::isfinite(camera.rect.w);
    const Vec4 rect = finite ? glm::clamp(camera.rect, Vec4(0), Vec4(1)) : Vec4(0, 0, 1, 1);
    v.x = static_cast<int>(std::lround(rect.x * static_cast<float>(width)));
    v.y = static_cast<int>(std::lround(rect.y * static_cast<float>(height)));
    v.w = std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(width))));
    v.h = std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(height))));
    const float nearClip = std::max(camera.nearClip, 0.001f);
    const float farClip = std::max(camera.farClip, nearClip * 2);
    v.viewProjection = viewProjectionOf(camera, static_cast<float>(v.w) / static_cast<float>(v.h), nearClip, farClip);
    v.eye = camera.gameObject().position();
  }
}

// ---- planning the passes

void SceneRenderer::addBatches() {
  const auto begin = entries_.begin();
  const std::size_t firstBatch = batches_.size();
  std::sort(begin, entries_.end(),
            [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.distance < b.distance; });
  for (auto e = begin; e != entries_.end(); ++e) {
    const Item& item = items_[e->item];
    if (batches_.size() == firstBatch || batches_.back().key != e->key)
      batches_.push_back({e->key, instances_.size(), 0, e->distance});
    instances_.push_back({item.model, item.colour, item.uvOffset});
    ++batches_.back().count;
  }
  entries_.clear();
}

void SceneRenderer::planView(View& view) {
  const GameObject& eyeObject = view.camera->gameObject();
  // An overlay draws its own rig: the objects under the camera's parent.
  const GameObject* rig = view.overlay ? (eyeObject.parent() ? eyeObject.parent() : &eyeObject) : nullptr;
  const Frustum frustum(view.viewProjection);
  // What lies wholly in the fog is the sky's colour: a base view, cleared to
  // it, need not draw it.
  const float wall = view.overlay ? std::numeric_limits<float>::max() : fogWall(lighting_.fogStart, lighting_.fogEnd);
  view.firstBatch = batches_.size();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!frustum.sees(item.centre, item.half)) continue;
    const float distance = glm::length(item.centre - view.eye), reach = glm::length(item.half);
    if (distance - reach > wall) continue;
    if (!owns(rig, item.owner)) continue;
    // Ordered by their far side: the ground, under everything and reaching
    // far, comes after what stands on it.
    entries_.push_back({item.key, distance + reach, static_cast<std::uint32_t>(i)});
  }
  addBatches();
  view.endBatch = batches_.size();
  // Near to far: the opaque batches by their nearest instance, so what is
  // hidden fails the depth test before it is shaded; cut-out ones after.
  std::sort(batches_.begin() + static_cast<std::ptrdiff_t>(view.firstBatch),
            batches_.begin() + static_cast<std::ptrdiff_t>(view.endBatch), [](const Batch& a, const Batch& b) {
              const bool ca = (a.key & kCutOut) != 0, cb = (b.key & kCutOut) != 0;
              return ca != cb ? cb : a.nearest < b.nearest;
            });
  for (std::size_t b = view.firstBatch; b < view.endBatch; ++b) stats_.instances += static_cast<int>(batches_[b].count);

  view.firstStrip = dynamic_.addView(lines_, rig, view.eye);
  view.endStrip = dynamic_.strips().size();
  view.firstStripInstance = instances_.size();
  for (std::size_t s = view.firstStrip; s < view.endStrip; ++s)
    instances_.push_back({glm::mat4(1), dynamic_.strips()[s].colour, Vec4(0, 0, 1, 0)});
}

bool SceneRenderer::planShadows() {
  shadowBatches_ = 0;
  if (!lighting_.shadows) return false;
  if (shadow_.requestedSize() != lighting_.shadowMapSize) shadow_.init(lighting_.shadowMapSize);
  if (!shadow_.ready()) return false;
  // The sun covers what the largest base camera sees (the last of the
  // largest): the world's view, not a map in a corner.
  const View* eye = nullptr;
  for (const View& v : views_)
    if (!v.overlay && (eye == nullptr || v.w * v.h >= eye->w * eye->h)) eye = &v;
  if (eye == nullptr) return false;
  const Camera& camera = *eye->camera;
  // The heights of what it sees within reach of the shadows.
  const Frustum frustum(eye->viewProjection);
  float yMin = std::numeric_limits<float>::max(), yMax = -yMin;
  for (const Item& item : items_) {
    if (glm::length(item.centre - eye->eye) - glm::length(item.half) > ShadowPass::kDistance) continue;
    if (!frustum.sees(item.centre, item.half)) continue;
    yMin = std::min(yMin, item.centre.y - item.half.y);
    yMax = std::max(yMax, item.centre.y + item.half.y);
  }
  if (yMin > yMax) return false;
  const float nearClip = std::max(camera.nearClip, 0.001f);
  const float farClip = std::clamp(ShadowPass::kDistance, nearClip * 2, std::max(camera.farClip, nearClip * 2));
  const glm::mat4 slice =
      viewProjectionOf(camera, static_cast<float>(eye->w) / static_cast<float>(eye->h), nearClip, farClip);
  const Vec3 sun = glm::length(lighting_.sunDirection) > 0 ? glm::normalize(lighting_.sunDirection) : Vec3(0, -1, 0);
  if (!shadow_.fit(glm::inverse(slice), sun, yMin, yMax)) return false;

  const Frustum light(shadow_.lightViewProjection());
  const std::size_t first = batches_.size();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.casts && light.sees(item.centre, item.half))
      entries_.push_back({shadowKey(item.key), 0.0f, static_cast<std::uint32_t>(i)});
  }
  addBatches();
  // Moved to the front of the batches, where draw() looks for them.
  std::rotate(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(first), batches_.end());
  shadowBatches_ = batches_.size() - first;
  for (View& v : views_) {
    v.firstBatch += shadowBatches_;
    v.endBatch += shadowBatches_;
  }
  for (std::size_t b = 0; b < shadowBatches_; ++b) stats_.shadowInstances += static_cast<int>(batches_[b].count);
  return true;
}

// ---- drawing

void SceneRenderer::draw(const Engine& engine, int width, int height) {
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);

  gather(engine);
  gatherLines(engine);
  dynamic_.clear();
  gatherText(engine);
  gatherViews(engine, width, height);
  instances_.clear();
  batches_.clear();
  entries_.clear();
  for (View& v : views_) planView(v);
  const bool shadows = planShadows();
  // Every pass's instances and strips go up at once, before any is drawn,
  // so no upload waits for the drawing of an earlier pass.
  uploadInstances();
  dynamic_.upload();
  updateFontTexture();

  if (shadows) {
    shadow_.begin();
    shaders_.useShadow(shadow_.lightViewProjection());
    drawBatches(0, shadowBatches_, true);
    shadow_.end(static_cast<GLuint>(framebuffer));
  }
  const Vec3 sun = glm::length(lighting_.sunDirection) > 0 ? glm::normalize(lighting_.sunDirection) : Vec3(0, -1, 0);
  shaders_.setFrame({sun, lighting_.sunColour, lighting_.ambient, lighting_.fogColour, lighting_.fogStart,
                     lighting_.fogEnd, shadow_.lightViewProjection(), 2 * shadow_.texelMetres()});
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.map());
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  if (views_.empty()) {
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Shadows fall in the world, not on an overlay's rig.
  for (const View& v : views_) drawView(v, shadows && !v.overlay);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
  // The shadow map stays bound to unit 1 from frame to frame (unbinding and
  // binding it again made the software renderer allocate on every frame).
  // The shadow pass samples nothing, so drawing into it is safe.
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::drawBatches(std::size_t first, std::size_t end, bool shadowPass) {
  // The world is left-handed: a view's mirror turns its outside faces
  // anticlockwise on the screen; the sun's view has no mirror.
  for (std::size_t i = first; i < end; ++i) {
    const Batch& b = batches_[i];
    if (b.key & kTwoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(((b.key & kMirrored) != 0) != shadowPass ? GL_CW : GL_CCW);
    }
    const GpuMesh& gpu = meshes_.mesh(meshOf(b.key));
    glBindVertexArray(gpu.vertexArray.id());
    bindInstanceAttributes(b.first);
    if (!shadowPass && (b.key & kCutOut)) glBindTexture(GL_TEXTURE_2D, textureOf(b.key));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
}

void SceneRenderer::drawView(const View& view, bool shadows) {
  glViewport(view.x, view.y, view.w, view.h);
  glScissor(view.x, view.y, view.w, view.h);
  if (view.overlay) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(lighting_.fogColour.r, lighting_.fogColour.g, lighting_.fogColour.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The opaque batches come first, then the cut-out ones.
  std::size_t cut = view.firstBatch;
  while (cut < view.endBatch && !(batches_[cut].key & kCutOut)) ++cut;
  shaders_.useLit(SceneShaders::Opaque, view.viewProjection, view.eye, shadows);
  drawBatches(view.firstBatch, cut, false);
  if (cut < view.endBatch) {
    shaders_.useLit(SceneShaders::CutOut, view.viewProjection, view.eye, shadows);
    drawBatches(cut, view.endBatch, false);
  }
  if (view.endStrip == view.firstStrip) return;
  // Strips face the eye either way round.
  glDisable(GL_CULL_FACE);
  dynamic_.bind();
  glBindTexture(GL_TEXTURE_2D, materials_.white());
  shaders_.useLit(SceneShaders::Opaque, view.viewProjection, view.eye, shadows);
  bool text = false;
  const auto strips = dynamic_.strips();
  for (std::size_t s = view.firstStrip; s < view.endStrip; ++s) {
    if (strips[s].text && !text) {
      text = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glBindTexture(GL_TEXTURE_2D, fontTexture_.id());
      shaders_.useLit(SceneShaders::CutOut, view.viewProjection, view.eye, shadows);
      shaders_.setAlphaTexture(SceneShaders::CutOut, true);
    }
    bindInstanceAttributes(view.firstStripInstance + (s - view.firstStrip));
    glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(strips[s].first), static_cast<GLsizei>(strips[s].count), 1);
    ++stats_.drawCalls;
  }
  if (text) shaders_.setAlphaTexture(SceneShaders::CutOut, false);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::uploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void SceneRenderer::bindInstanceAttributes(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = firstInstance * sizeof(Instance);
  const auto attribute = [&](GLuint location, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint column = 0; column < 4; ++column)
    attribute(3 + column, offsetof(Instance, model) + column * sizeof(Vec4));
  attribute(7, offsetof(Instance, colour));
  attribute(8, offsetof(Instance, uvOffset));
}

void SceneRenderer::updateFontTexture() {
  const auto rows = font_.takeDirtyRows();
  glBindTexture(GL_TEXTURE_2D, fontTexture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font_.generation() != fontGeneration_) {
    fontGeneration_ = font_.generation();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (rows.end > rows.first) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, FontAtlas::kSize, rows.end - rows.first, GL_RED, GL_UNSIGNED_BYTE,
                    font_.pixels().data() + static_cast<std::size_t>(rows.first) * FontAtlas::kSize);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace dc
