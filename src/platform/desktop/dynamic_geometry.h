#pragma once
// The world's geometry that is built each frame: line renderers as flat
// strips turned to face a view's eye, text meshes laid out in their object's
// plane, and the small cubes particle systems show. Strips land in one
// vertex buffer, uploaded once a frame; its storage only grows, so a steady
// frame allocates nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/mesh_library.h"

namespace dc {

class FontAtlas;
class GameObject;
class LineRenderer;
class ParticleSystem;
class TextMesh3D;

class DynamicGeometry {
 public:
  // A run of vertices drawn as one, in one colour.
  struct Strip {
    const GameObject* owner;
    std::size_t first, count;
    Vec4 colour;
    bool text;
  };
  struct Line {
    const LineRenderer* line;
    Vec4 colour;
  };

  static constexpr int kTextPixels = 48;            // glyphs of text meshes are rasterised at this size
  static constexpr float kParticleLifetime = 1.0f;  // seconds: a system shows a second of its emission
  static constexpr int kMaxParticles = 256;         // per system

  // Needs a current GL 3.3 context.
  void init();

  // Starts a frame: no text, no strips.
  void clear();
  // Lays out a text mesh of the frame; false when the font's atlas started
  // over while doing so (all text must then be laid out again).
  bool addText(const GameObject& g, const TextMesh3D& t, FontAtlas& font);
  void clearText();
  // A view's strips: its lines facing `eye`, then the frame's text, of the
  // objects under `rig` (all when null). Returns the first of its strips.
  std::size_t addView(std::span<const Line> lines, const GameObject* rig, const Vec3& eye);
  std::span<const Strip> strips() const noexcept { return strips_; }
  // Uploads every view's vertices and binds their vertex array.
  void upload();
  void bind() const;

  // The world matrix of every particle a system shows at `time`, to `emit`.
  template <class F>
  static void forEachParticle(const GameObject& g, const ParticleSystem& p, double time, F&& emit);

 private:
  static glm::mat4 particle(const Vec3& origin, const Quat& turn, float clock, int k, int count);
  static int particleCount(const ParticleSystem& p);
  static Vec3 origin(const GameObject& g);
  static Quat turn(const GameObject& g);

  GlVertexArray array_;
  GlBuffer buffer_;
  std::size_t capacity_ = 0;  // bytes
  std::vector<MeshVertex> vertices_;
  std::vector<Strip> strips_;
  std::vector<MeshVertex> textVertices_;
  std::vector<Strip> texts_;
};

template <class F>
void DynamicGeometry::forEachParticle(const GameObject& g, const ParticleSystem& p, double time, F&& emit) {
  const int count = particleCount(p);
  if (count == 0) return;
  const Vec3 at = origin(g);
  const Quat q = turn(g);
  const float clock = static_cast<float>(std::fmod(time / kParticleLifetime, 1.0));
  for (int k = 0; k < count; ++k) emit(particle(at, q, clock, k, count));
}

}  // namespace dc
