/*
 * Draws an engine's scenes for each camera, with instancing and one shadow map. Once per frame,
 * collect walks the object trees and fills items_ for meshes, lines_, texts_ and views_, then
 * sorts order_ so that equal mesh and texture pairs lie together. The shadow pass and each
 * drawView go through order_, cull, pack instances_ and batches_, upload and draw, reusing the
 * same vectors and buffers. The gathered lists point into the scene, so nothing may change it
 * between collect and the end of draw. init has to succeed first; until then draw does nothing.
 */
#include "platform/render/scene_renderer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/media/render.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// A mat4 attribute takes four locations, so iModel fills 3 to 6 and iColour comes at 7;
// bindInstanceAttributes uses the same numbers. iUvOffset carries two things: xy shifts the
// picture and z is the unlit flag, 0 or 1.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColour;
layout(location = 8) in vec4 iUvOffset;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
flat out float vUnlit;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vUv = aUv + iUvOffset.xy;
  vColour = iColour;
  vUnlit = iUvOffset.z;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
flat in float vUnlit;
uniform sampler2D uTexture;
uniform bool uAlphaTexture;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform float uShadowOffset;  // metres along the normal: a few of the map's texels
out vec4 fragColour;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 base = uAlphaTexture ? vec4(vColour.rgb, vColour.a * texel.r) : vColour * texel;
  if (base.a < 0.02) discard;
  vec3 colour = base.rgb;
  vec3 toEye = uCameraPosition - vWorld;
  if (vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of a face are lit alike
    float sunlit = 1.0;
    // Looked up a little off the surface, so a face does not shadow itself.
    vec4 light = uLightViewProjection * vec4(vWorld + n * uShadowOffset, 1.0);
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    p.z -= 0.0005;
    if (uShadows && all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
      vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
      sunlit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z)));
    }
    colour *= uAmbient + uSunColour * max(dot(n, -uSunDirection), 0.0) * sunlit;
  }
  float fog = clamp((length(toEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour, fog), base.a);
}
)";

// The shadow pass draws depth alone, from the sun.
constexpr const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kShadowFragmentShader = R"(#version 330 core
void main() {}
)";
// The map covers 2 * 90 m, so a texel is about 0.18 m wide. A larger reach without a larger map
// makes shadows coarser.
constexpr int kShadowMapSize = 1024;
constexpr float kShadowReach = 90;   // metres around the spot the base camera looks at
constexpr float kShadowAhead = 40;   // metres: that spot, ahead of the camera
constexpr float kShadowDepth = 600;  // metres of the sun's view, from behind the spot

constexpr int kTextPixels = 48;            // glyphs of text meshes are rasterised at this size
constexpr float kParticleLifetime = 1.0f;  // seconds: a system shows a second of its emission
constexpr int kMaxParticles = 256;         // per system

// The mesh sits in the high half, so sorting by key groups by mesh first and then by texture: mesh
// 2 with texture 7 gives 0x200000007. The shadow pass relies on this order to batch by mesh alone.
std::uint64_t itemKey(int mesh, GLuint texture) {
  return (static_cast<std::uint64_t>(mesh) << 32) | static_cast<std::uint64_t>(texture);
}

// A number in [0, 1) from an integer, for particles' fixed scatter.
float scatter(std::uint32_t n) {
  // The same n gives the same result, so a particle keeps its path from frame to frame without
  // stored state.
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  return static_cast<float>(n >> 8) / static_cast<float>(1u << 24);
}

bool owns(const GameObject* rig, const GameObject* g) { return rig == nullptr || g == rig || g->isChildOf(rig); }

struct Frustum {
  Vec4 planes[6];
  // A point is inside when its clip x, y and z each lie between -w and w, which makes each plane
  // the matrix's last row plus or minus another row. glm stores columns, hence the transpose.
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
  // Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is
  // out, 4 is in. A sphere just outside a corner can pass, which costs a draw but loses nothing.
  bool sees(const Vec3& centre, float radius) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace

SceneRenderer::SceneRenderer()
    : classes_{&TypeRegistry::instance().infoFor<Renderer>(), &TypeRegistry::instance().infoFor<LineRenderer>(),
               &TypeRegistry::instance().infoFor<Camera>(), &TypeRegistry::instance().infoFor<ParticleSystem>(),
               &TypeRegistry::instance().infoFor<TextMesh3D>()} {}
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context. ready_ turns true only at the very end, so after a failed step draw
// leaves the window alone.
bool SceneRenderer::init(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error,
                         const std::filesystem::path& fontFile) {
  ready_ = false;
  // Errors left by earlier GL work are not this set-up's.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (!program_.build("scene", kVertexShader, kFragmentShader, error)) return false;
  if (!meshes_.init(catalogue, assetsDir, error)) return false;
  if (!materials_.init(catalogue, assetsDir, error)) return false;
  if (!font_.load(fontFile, error)) return false;
  const GLuint id = program_.id();
  // The locations go in by position, so their order has to follow the members of uniforms_.
  uniforms_ = {glGetUniformLocation(id, "uViewProjection"),
               glGetUniformLocation(id, "uCameraPosition"),
               glGetUniformLocation(id, "uSunDirection"),
               glGetUniformLocation(id, "uSunColour"),
               glGetUniformLocation(id, "uAmbient"),
               glGetUniformLocation(id, "uFogColour"),
               glGetUniformLocation(id, "uFog"),
               glGetUniformLocation(id, "uTexture"),
               glGetUniformLocation(id, "uAlphaTexture"),
               glGetUniformLocation(id, "uLightViewProjection"),
               glGetUniformLocation(id, "uShadows"),
               glGetUniformLocation(id, "uShadowMap"),
               glGetUniformLocation(id, "uShadowOffset")};
  instanceBuffer_ = GlBuffer::create();
  // A capacity of 0 makes the first upload allocate storage, which glBufferSubData needs.
  instanceCapacity_ = 0;
  dynamicBuffer_ = GlBuffer::create();
  dynamicCapacity_ = 0;
  dynamicArray_ = GlVertexArray::create();
  glBindVertexArray(dynamicArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_.id());
  bindMeshVertexLayout();
  glBindVertexArray(0);
  fontTexture_ = GlTexture::create();
  // A value meant to differ from the atlas's generation, so the first updateFontTexture allocates
  // the texture and uploads it whole.
  fontGeneration_ = ~std::uint64_t{0};
  if (!initShadows(error)) return false;
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = fmt::format("the scene renderer's GL set-up failed (error 0x{:x})", status);
    return false;
  }
  ready_ = true;
  return true;
}

// ---- gathering what to draw

void SceneRenderer::collect(const Engine& engine) {
  items_.clear();
  views_.clear();
  lines_.clear();
  textVertices_.clear();
  texts_.clear();
  const double time = engine.time();
  const std::uint64_t generation = font_.generation();
  const Scene* scenes[] = {engine.activeScene(), &engine.persistentScene()};
  for (const Scene* scene : scenes) {
    if (scene == nullptr) continue;
    for (const auto& root : scene->roots())
      if (root) collectObject(*root, time);
  }
  // A full atlas started over while text was laid out: lay it all out again
  // against the new atlas (it fits: it held all of it once it was empty).
  if (font_.generation() != generation && !texts_.empty()) {
    // Texture coordinates laid out before the restart point at places in the old atlas. The list
    // is swapped out first because addText appends to texts_ while the loop reads it.
    textVertices_.clear();
    std::vector<Strip> texts;
    texts.swap(texts_);
    for (const Strip& s : texts)
      if (const auto* t = s.owner->getComponent<TextMesh3D>()) addText(*s.owner, *t);
    texts.clear();
  }
  // By depth, then in hierarchy order (insertion: few cameras, no buffer).
  for (std::size_t i = 1; i < views_.size(); ++i)
    for (std::size_t j = i; j > 0 && views_[j].camera->depth < views_[j - 1].camera->depth; --j)
      std::swap(views_[j], views_[j - 1]);
  if (!views_.empty()) {
    // Cameras at the lowest depth are base cameras and the rest overlays: depths 0, 0 and 5 give
    // two bases and one overlay. The sort has put the bases first, which draw counts on.
    const int base = views_.front().camera->depth;
    for (auto& v : views_) v.overlay = v.camera->depth > base;
  }
  order_.clear();
  // Small pairs are sorted instead of the items themselves. The index breaks ties, so items with
  // equal keys keep the order they were gathered in.
  for (std::size_t i = 0; i < items_.size(); ++i) order_.emplace_back(items_[i].key, static_cast<std::uint32_t>(i));
  std::sort(order_.begin(), order_.end());
}

void SceneRenderer::collectObject(const GameObject& g, double time) {
  // An inactive or dying object takes its whole subtree with it, since the recursion is at the end
  // of this method.
  if (!g.activeInHierarchy() || g.destroyQueued()) return;
  const Renderer* renderer = nullptr;
  const LineRenderer* line = nullptr;
  // Classes told apart by their registry entries: most components are none
  // of these, and a pointer comparison says so sooner than a cast.
  for (const auto& c : g.components()) {
    if (!c->isActiveAndEnabled()) continue;
    const ClassInfo& kind = c->classInfo();
    if (kind.isA(*classes_.renderer)) {
      if (!renderer) renderer = static_cast<const Renderer*>(c.get());
    } else if (kind.isA(*classes_.line)) {
      if (!line) line = static_cast<const LineRenderer*>(c.get());
    } else if (kind.isA(*classes_.camera)) {
      views_.push_back({static_cast<const Camera*>(c.get()), false});
    } else if (kind.isA(*classes_.particles)) {
      if (const auto* p = static_cast<const ParticleSystem*>(c.get()); p->isPlaying()) addParticles(g, *p, time);
    } else if (kind.isA(*classes_.text)) {
      // On a UI object the text is the UI's to draw.
      if (!g.getComponent<RectTransform>()) addText(g, *static_cast<const TextMesh3D*>(c.get()));
    }
  }
  // A renderer beside a line renderer is the line's material.
  if (line) {
    Vec4 colour(1);
    if (renderer) {
      const std::string& name = !renderer->mainTexture.empty() ? renderer->mainTexture
                                : renderer->materials.empty()  ? std::string()
                                                               : renderer->materials.front();
      if (!name.empty()) colour = materials_.find(name).colour;
    }
    lines_.push_back({line, colour});
  } else if (renderer) {
    addRenderer(g, *renderer);
  }
  for (std::size_t i = 0; i < g.childCount(); ++i) collectObject(*g.child(i), time);
}

void SceneRenderer::addRenderer(const GameObject& g, const Renderer& r) {
  // mainTexture overrides the materials list. Otherwise the slot picks a material, and the last
  // one serves for slots past the end: with two materials, slot 3 uses the second. With neither,
  // the shape is light grey.
  const auto material = [&](std::size_t slot) -> Material {
    if (!r.mainTexture.empty()) return materials_.find(r.mainTexture);
    if (r.materials.empty()) return {Vec4(0.8f, 0.8f, 0.8f, 1), materials_.white()};
    return materials_.find(r.materials[std::min(slot, r.materials.size() - 1)]);
  };
  const Vec2 offset = r.mainTextureOffset;
  // Read from right to left: the mesh is scaled, turned, then moved. It applies to a named mesh
  // and to the fallback box, not to shapes taken from colliders.
  const auto own = [&] {
    return glm::translate(glm::mat4(1), r.meshCenter) * glm::mat4_cast(quatFromEuler(r.meshRotation)) *
           glm::scale(glm::mat4(1), r.meshSize);
  };
  if (!r.mesh.empty()) {
    const int mesh = meshes_.find(r.mesh);
    addShape(g, mesh >= 0 ? mesh : MeshLibrary::Box, own(), material(0), offset);
    return;
  }
  std::size_t shapes = 0;
  for (const auto& c : g.components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    // A disabled collider still gives a shape; one queued for destruction does not.
    if (!collider || collider->destroyQueued()) continue;
    const glm::mat4 at = glm::translate(glm::mat4(1), collider->center());
    const Material m = material(shapes);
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
        // A capsule cannot be shorter than its diameter. The mesh is 2 high and 1 wide, so radius
        // 0.5 and height 3 give the scale (1, 1.5, 1), applied along y before the turn.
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
    // A mesh collider whose mesh is not found counts as well: it draws nothing, but it uses up a
    // material slot and keeps the fallback box away.
    ++shapes;
  }
  if (shapes == 0) addShape(g, MeshLibrary::Box, own(), material(0), offset);
}

void SceneRenderer::addShape(const GameObject& g, int mesh, const glm::mat4& local, const Material& m, Vec2 offset) {
  addItem(mesh, m.texture, g, g.localToWorld() * local, m.colour, Vec4(offset, 0, 0));
}

// The item with its world bounds, found once a frame for every camera and the shadow pass.
void SceneRenderer::addItem(int mesh, GLuint texture, const GameObject& g, const glm::mat4& model, Vec4 colour,
                            Vec4 uvOffset) {
  const GpuMesh& gpu = meshes_.mesh(mesh);
  // The bounding radius grows with the longest axis of the model matrix: a box of radius 0.866
  // scaled by (1, 3, 2) gets 2.6.
  const float stretch =
      std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  items_.push_back({itemKey(mesh, texture), &g, model, colour, uvOffset, Vec3(model * Vec4(gpu.boundsCentre, 1)),
                    gpu.boundsRadius * stretch});
}

void SceneRenderer::addParticles(const GameObject& g, const ParticleSystem& p, double time) {
  const float shown = p.emissionRate * kParticleLifetime;
  // Capped before the conversion, so a huge rate cannot overflow the int. A negative or NaN rate
  // fails shown > 0 and gives no particles; a rate of 0.4 rounds to none.
  const int count = shown > 0 ? static_cast<int>(std::lround(std::min(shown, static_cast<float>(kMaxParticles)))) : 0;
  const Vec3 origin = g.position();
  const Quat turn = g.rotation();
  // The remainder is taken in double before narrowing, so motion stays smooth after a long run.
  const float clock = static_cast<float>(std::fmod(time / kParticleLifetime, 1.0));
  const GLuint white = materials_.white();
  for (int k = 0; k < count; ++k) {
    const auto n = static_cast<std::uint32_t>(k);
    // Ages are spread evenly over the second. Four particles at clock 0.6 are 0.6, 0.85, 0.1 and
    // 0.35 old; one that passes 1 starts again at the origin.
    float age = clock + static_cast<float>(k) / static_cast<float>(count);
    age -= std::floor(age);
    // Each particle rises and spreads along its own fixed direction.
    const Vec3 heading(scatter(n * 3) * 2 - 1, 1.5f + scatter(n * 3 + 1), scatter(n * 3 + 2) * 2 - 1);
    const Vec3 at = origin + turn * (heading * (age * 2.0f));
    const float size = 0.35f * (1 - 0.7f * age);
    glm::mat4 model = glm::translate(glm::mat4(1), at);
    model = glm::scale(model, Vec3(size));
    // The 1 in z marks the box as unlit, which also keeps it out of the shadow pass.
    addItem(MeshLibrary::Box, white, g, model, p.startColor, Vec4(0, 0, 1, 0));
  }
}

void SceneRenderer::addText(const GameObject& g, const TextMesh3D& t) {
  if (t.text.empty()) return;
  const FontMetrics metrics = font_.metrics(kTextPixels);
  // Turns pixels into units so that a line of text is characterSize high: a line height of 60 and
  // a size of 1.2 give 0.02 per pixel.
  const float scale = metrics.lineHeight > 0 ? t.characterSize / metrics.lineHeight : 0;
  const Vec2 size = font_.measure(t.text, kTextPixels);
  const glm::mat4 world = g.localToWorld();
  const std::size_t first = textVertices_.size();
  const Vec3 normal = -glm::normalize(Vec3(world[2]));
  font_.layout(t.text, kTextPixels, [&](const Glyph& glyph, Vec2 topLeft) {
    // Layout runs y down from the text's top-left; the object's y runs up
    // and the text is centred on it.
    const float x0 = (topLeft.x - size.x / 2) * scale, y0 = (size.y / 2 - topLeft.y) * scale;
    const float x1 = x0 + static_cast<float>(glyph.width) * scale, y1 = y0 - static_cast<float>(glyph.height) * scale;
    const Vec4 uv = FontAtlas::uv(glyph);
    const auto corner = [&](float x, float y, float u, float v) {
      const Vec3 p(world * Vec4(x, y, 0, 1));
      textVertices_.push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {u, v}});
    };
    // Two triangles of three corners each, written out in full because strips are drawn without an
    // index buffer.
    corner(x0, y0, uv.x, uv.y);
    corner(x1, y0, uv.z, uv.y);
    corner(x1, y1, uv.z, uv.w);
    corner(x0, y0, uv.x, uv.y);
    corner(x1, y1, uv.z, uv.w);
    corner(x0, y1, uv.x, uv.w);
  });
  if (textVertices_.size() > first) texts_.push_back({&g, first, textVertices_.size() - first, t.color, true});
}

// ---- drawing

void SceneRenderer::draw(const Engine& engine, int width, int height) {
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  collect(engine);
  // Has to follow collect, because laying out text can add glyphs to the atlas.
  updateFontTexture();
  // The shadow pass runs before the scene program is set up, as it uses its own program and
  // computes lightViewProjection_, uploaded below.
  const bool shadows = lighting_.shadows && !views_.empty() && drawShadows(width, height);
  program_.use();
  glUniform1i(uniforms_.texture, 0);
  glUniform1i(uniforms_.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
  glUniformMatrix4fv(uniforms_.lightViewProjection, 1, GL_FALSE, &lightViewProjection_[0][0]);
  // 4 * 90 / 1024 is about 0.35 m, two texels of the map.
  glUniform1f(uniforms_.shadowOffset, 4 * kShadowReach / kShadowMapSize);
  glUniform1i(uniforms_.shadows, 0);
  // drawView binds its textures to the active unit, so unit 0 must be current again.
  glActiveTexture(GL_TEXTURE0);
  // drawShadows uses the same fallback, straight down; the two must agree or shading and shadows
  // part ways.
  const Vec3 sun = glm::length(lighting_.sunDirection) > 0 ? glm::normalize(lighting_.sunDirection) : Vec3(0, -1, 0);
  glUniform3fv(uniforms_.sunDirection, 1, &sun.x);
  glUniform3fv(uniforms_.sunColour, 1, &lighting_.sunColour.x);
  glUniform3fv(uniforms_.ambient, 1, &lighting_.ambient.x);
  glUniform3fv(uniforms_.fogColour, 1, &lighting_.fogColour.x);
  glUniform2f(uniforms_.fog, lighting_.fogStart, lighting_.fogEnd);
  // Both sides are drawn: the mesh builders do not keep to one winding, and the camera's z flip
  // would reverse it.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The viewport does not limit glClear, the scissor does: without it a camera with a small rect
  // would clear the whole window.
  glEnable(GL_SCISSOR_TEST);
  if (views_.empty()) {
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A base camera over the whole window hides every base camera before it.
  std::size_t first = 0;
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (!views_[i].overlay && views_[i].camera->rect == Vec4(0, 0, 1, 1)) first = i;
  for (std::size_t i = first; i < views_.size(); ++i) {
    // Shadows fall in the world, not on an overlay's rig.
    glUniform1i(uniforms_.shadows, shadows && !views_[i].overlay ? 1 : 0);
    drawView(views_[i], width, height);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
  // The shadow map stays bound to unit 1 from frame to frame (unbinding and
  // binding it again made the software renderer allocate on every frame).
  // The shadow pass samples nothing, so drawing into it is safe.
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::drawView(const View& view, int width, int height) {
  const Camera& camera = *view.camera;
  const GameObject& eyeObject = camera.gameObject();
  // A rect that is not all finite draws into the whole window.
  const bool finite = std::isfinite(camera.rect.x) && std::isfinite(camera.rect.y) && std::isfinite(camera.rect.z) &&
                      std::isfinite(camera.rect.w);
  const Vec4 rect = finite ? glm::clamp(camera.rect, Vec4(0), Vec4(1)) : Vec4(0, 0, 1, 1);
  const int x = static_cast<int>(std::lround(rect.x * static_cast<float>(width)));
  const int y = static_cast<int>(std::lround(rect.y * static_cast<float>(height)));
  // At least one pixel, so aspect does not divide by zero.
  const int w = std::max(1, static_cast<int>(std::lround(rect.z * static_cast<float>(width))));
  const int h = std::max(1, static_cast<int>(std::lround(rect.w * static_cast<float>(height))));
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  if (view.overlay) {
    // The picture so far stays; clearing depth lets the overlay's objects cover it however near
    // the world is.
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(lighting_.fogColour.r, lighting_.fogColour.g, lighting_.fogColour.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  // Keeps near above zero and far at twice near or more; equal or zero distances would make the
  // projection divide by zero.
  const float nearClip = std::max(camera.nearClip, 0.001f);
  const float farClip = std::max(camera.farClip, nearClip * 2);
  const glm::mat4 projection =
      camera.orthographic
          ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect, -camera.orthographicSize,
                       camera.orthographicSize, nearClip, farClip)
          : glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
  // The camera looks down its +z with +y up; GL's eye looks down -z.
  const Vec3 eye = eyeObject.position();
  const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(eyeObject.rotation());
  // Applied from right to left: world to eye, then the z flip, then projection. A point 5 m ahead
  // is at z = 5 for the camera and -5 for GL.
  const glm::mat4 viewProjection = projection * glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(eyeToWorld);
  glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(uniforms_.cameraPosition, 1, &eye.x);

  // An overlay draws its own rig: the objects under the camera's parent.
  const GameObject* rig = view.overlay ? (eyeObject.parent() ? eyeObject.parent() : &eyeObject) : nullptr;
  const Frustum frustum(viewProjection);
  instances_.clear();
  batches_.clear();
  // order_ is sorted by key, so equal pairs come one after another and a batch ends where the key
  // changes. Items left out by rig or frustum do not split a batch.
  for (const auto& [key, index] : order_) {
    const Item& item = items_[index];
    if (!owns(rig, item.owner)) continue;
    const int mesh = static_cast<int>(key >> 32);
    if (!frustum.sees(item.boundsCentre, item.boundsRadius)) continue;
    if (batches_.empty() || itemKey(batches_.back().mesh, batches_.back().texture) != key)
      batches_.push_back({mesh, static_cast<GLuint>(key & 0xffffffffu), instances_.size(), 0});
    instances_.push_back({item.model, item.colour, item.uvOffset});
    ++batches_.back().count;
  }
  // Taken before buildLines appends one instance per strip; the strips start at this index.
  const std::size_t meshInstances = instances_.size();
  buildLines(rig, eye);
  uploadInstances();

  for (const Batch& b : batches_) {
    const GpuMesh& gpu = meshes_.mesh(b.mesh);
    glBindVertexArray(gpu.vertexArray.id());
    // The draw call has no parameter for a first instance in GL 3.3, so the attributes are pointed
    // at the batch's start instead.
    bindInstanceAttributes(b.first);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
  stats_.instances += static_cast<int>(meshInstances);

  if (strips_.empty()) return;
  glBindVertexArray(dynamicArray_.id());
  glBindTexture(GL_TEXTURE_2D, materials_.white());
  std::size_t instance = meshInstances;
  // buildLines puts lines before text, so the text state set here can stay on to the end of the
  // loop. Text is tested against depth but does not write it, so the clear corners of one glyph do
  // not hide another.
  for (const Strip& s : strips_) {
    if (s.text) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glBindTexture(GL_TEXTURE_2D, fontTexture_.id());
      glUniform1i(uniforms_.alphaTexture, 1);
    }
    bindInstanceAttributes(instance++);
    glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(s.first), static_cast<GLsizei>(s.count), 1);
    ++stats_.drawCalls;
  }
  // Restored for the next view: glClear leaves depth untouched while the depth mask is off.
  glUniform1i(uniforms_.alphaTexture, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

bool SceneRenderer::initShadows(std::string& error) {
  if (!shadowProgram_.build("shadow", kShadowVertexShader, kShadowFragmentShader, error)) return false;
  shadowLightUniform_ = shadowProgram_.uniform("uLightViewProjection");
  shadowMap_ = GlTexture::create();
  glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sampler2DShadow lookup is defined only with a compare mode set. GL_LEQUAL gives 1 where the
  // point is no farther from the sun than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  // The caller may be drawing into a framebuffer of its own, so its binding is read and put back.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  shadowFramebuffer_ = GlFramebuffer::create();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  // A driver without depth-texture framebuffers draws without shadows.
  shadowsReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

bool SceneRenderer::drawShadows(int width, int height) {
  if (!shadowsReady_) return false;
  // The sun looks at the spot ahead of the first base camera that is drawn.
  const Camera* eye = nullptr;
  for (const View& v : views_)
    if (!v.overlay) eye = v.camera;
  if (eye == nullptr) return false;
  const GameObject& g = eye->gameObject();
  const Vec3 spot = g.position() + g.forward() * kShadowAhead;
  const Vec3 sun = glm::length(lighting_.sunDirection) > 0 ? glm::normalize(lighting_.sunDirection) : Vec3(0, -1, 0);
  // lookAt fails when up is parallel to the view direction, so a nearly vertical sun uses z.
  const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The eye stands 300 m back towards the sun, which leaves 300 m of depth on either side of the
  // spot.
  const glm::mat4 view = glm::lookAt(spot - sun * (kShadowDepth / 2), spot, up);
  lightViewProjection_ =
      glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 0.0f, kShadowDepth) * view;

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.id());
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glScissor(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Off, so the clear covers the whole map; draw enables it again.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, which together with the lookup offsets helps to
  // keep lit faces from shadowing themselves.
  glPolygonOffset(2.0f, 4.0f);
  shadowProgram_.use();
  glUniformMatrix4fv(shadowLightUniform_, 1, GL_FALSE, &lightViewProjection_[0][0]);

  const Frustum frustum(lightViewProjection_);
  instances_.clear();
  batches_.clear();
  // Culled against the sun's box and not the camera's, since something out of view can still throw
  // a shadow into it. Objects of overlay rigs cast too. Lines and text are not in order_ and cast
  // none.
  for (const auto& [key, index] : order_) {
    const Item& item = items_[index];
    if (item.uvOffset.z > 0.5f) continue;  // unlit things (particles) cast nothing
    const int mesh = static_cast<int>(key >> 32);
    if (!frustum.sees(item.boundsCentre, item.boundsRadius)) continue;
    // Depth needs no texture, so a batch runs on across textures as long as the mesh is the same.
    if (batches_.empty() || batches_.back().mesh != mesh) batches_.push_back({mesh, 0, instances_.size(), 0});
    instances_.push_back({item.model, item.colour, item.uvOffset});
    ++batches_.back().count;
  }
  uploadInstances();
  for (const Batch& b : batches_) {
    const GpuMesh& gpu = meshes_.mesh(b.mesh);
    glBindVertexArray(gpu.vertexArray.id());
    bindInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(0, 0, width, height);
  return true;
}

// Runs for each view because a line's strip depends on the eye. Text is already laid out and is
// copied with a new start index.
void SceneRenderer::buildLines(const GameObject* rig, const Vec3& eye) {
  dynamicVertices_.clear();
  strips_.clear();
  for (const auto& [line, colour] : lines_) {
    if (!owns(rig, &line->gameObject())) continue;
    const auto& points = line->positions;
    const std::size_t first = dynamicVertices_.size();
    // The number of segments, at least 1: without the max an empty list would wrap below zero.
    const float last = static_cast<float>(std::max<std::size_t>(points.size(), 2) - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec3 a = points[i], b = points[i + 1];
      // A flat strip across the segment, turned to face the eye.
      const Vec3 across = glm::cross(b - a, eye - 0.5f * (a + b));
      const float length = glm::length(across);
      // Skips a segment without length or one pointing straight at the eye, where across is zero.
      // The negated test catches NaN too.
      if (!(length > 0)) continue;
      const Vec3 side = across / length;
      // Widths run evenly over the points, not over length, and are halved because side goes both
      // ways. From 0.2 to 0.1 over three points, the second segment goes from 0.075 to 0.05.
      const float wa = glm::mix(line->startWidth, line->endWidth, static_cast<float>(i) / last) / 2;
      const float wb = glm::mix(line->startWidth, line->endWidth, static_cast<float>(i + 1) / last) / 2;
      const Vec3 n = glm::normalize(glm::cross(side, b - a));
      const Vec3 corners[6] = {a - side * wa, a + side * wa, b + side * wb,
                               a - side * wa, b + side * wb, b - side * wb};
      for (const Vec3& p : corners) dynamicVertices_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}});
    }
    if (dynamicVertices_.size() > first)
      strips_.push_back({&line->gameObject(), first, dynamicVertices_.size() - first, colour, false});
  }
  for (const Strip& t : texts_) {
    if (!owns(rig, t.owner)) continue;
    const std::size_t first = dynamicVertices_.size();
    dynamicVertices_.insert(dynamicVertices_.end(), textVertices_.begin() + static_cast<std::ptrdiff_t>(t.first),
                            textVertices_.begin() + static_cast<std::ptrdiff_t>(t.first + t.count));
    strips_.push_back({t.owner, first, t.count, t.colour, true});
  }
  // Each strip is one instance at the world's origin.
  for (const Strip& s : strips_) instances_.push_back({glm::mat4(1), s.colour, Vec4(0, 0, 1, 0)});
  if (dynamicVertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_.id());
  const std::size_t bytes = dynamicVertices_.size() * sizeof(MeshVertex);
  // Grows to at least double: 1200 bytes over a capacity of 1000 gives 2000, and 3000 gives 3000.
  // Space is not given back.
  if (bytes > dynamicCapacity_) {
    dynamicCapacity_ = std::max(bytes, dynamicCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), dynamicVertices_.data());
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

// Changes the bound vertex array, so that has to be bound first. The pointers hold until the next
// call for the same array.
void SceneRenderer::bindInstanceAttributes(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = firstInstance * sizeof(Instance);
  const auto attribute = [&](GLuint location, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
    // A divisor of 1 moves on once per instance instead of once per vertex.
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
  // One byte per pixel and no padding between rows; the default alignment of 4 would expect rows
  // rounded up to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new generation means the old contents no longer hold, so the texture is allocated and filled
  // whole.
  if (font_.generation() != fontGeneration_) {
    fontGeneration_ = font_.generation();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (rows.end > rows.first) {
    // Whole rows from first up to but not including end: 10 to 14 uploads four rows, starting 10 *
    // kSize bytes in.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, FontAtlas::kSize, rows.end - rows.first, GL_RED, GL_UNSIGNED_BYTE,
                    font_.pixels().data() + static_cast<std::size_t>(rows.first) * FontAtlas::kSize);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace dc
