/*
 * Turns line renderers and text meshes into triangles in one shared vertex list, and works out
 * where particle cubes stand. A frame runs clear, addText per text, addView per view, then upload,
 * bind and drawing from strips(). Text is laid out once in world space and copied into the views
 * that show it; lines are rebuilt per view because they turn to its eye. Particles keep no state:
 * their count, place and size follow from the emission rate, the object and the clock.
 */
#include "platform/desktop/dynamic_geometry.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/desktop/font_atlas.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// A number in [0, 1) from an integer, for particles' fixed scatter.
float scatter(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  // Keeping the top 24 bits makes the value exact in a float, so it cannot round up to 1. An input
  // of 0 stays 0 throughout.
  return static_cast<float>(n >> 8) / static_cast<float>(1u << 24);
}

bool owns(const GameObject* rig, const GameObject* g) { return rig == nullptr || g == rig || g->isChildOf(rig); }

}  // namespace

void DynamicGeometry::init() {
  buffer_ = GlBuffer::create();
  // The new buffer has no storage yet, so the first upload must allocate.
  capacity_ = 0;
  array_ = GlVertexArray::create();
  glBindVertexArray(array_.id());
  // Attribute pointers record the buffer bound when they are set, so this comes before the layout.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  bindMeshVertexLayout();
  glBindVertexArray(0);
}

void DynamicGeometry::clear() {
  vertices_.clear();
  strips_.clear();
  clearText();
}

// Leaves strips_ and vertices_ alone: text must be laid out again before addView, which copies it
// there.
void DynamicGeometry::clearText() {
  textVertices_.clear();
  texts_.clear();
}

bool DynamicGeometry::addText(const GameObject& g, const TextMesh3D& t, FontAtlas& font) {
  if (t.text.empty()) return true;
  // Taken before measure, which already rasterises glyphs and can make the atlas start over.
  const std::uint64_t generation = font.generation();
  const FontMetrics metrics = font.metrics(kTextPixels);
  // One line of text becomes characterSize units high: size 0.5 with 60-pixel lines gives 1/120,
  // so a 30-pixel glyph is 0.25 wide.
  const float scale = metrics.lineHeight > 0 ? t.characterSize / metrics.lineHeight : 0;
  const Vec2 size = font.measure(t.text, kTextPixels);
  const glm::mat4 world = g.localToWorld();
  const std::size_t first = textVertices_.size();
  const Vec3 normal = -glm::normalize(Vec3(world[2]));
  font.layout(t.text, kTextPixels, [&](const Glyph& glyph, Vec2 topLeft) {
    // Layout runs y down from the text's top-left; the object's y runs up
    // and the text is centred on it.
    const float x0 = (topLeft.x - size.x / 2) * scale, y0 = (size.y / 2 - topLeft.y) * scale;
    const float x1 = x0 + static_cast<float>(glyph.width) * scale, y1 = y0 - static_cast<float>(glyph.height) * scale;
    const Vec4 uv = FontAtlas::uv(glyph);
    const auto corner = [&](float x, float y, float u, float v) {
      const Vec3 p(world * Vec4(x, y, 0, 1));
      textVertices_.push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {u, v}});
    };
    corner(x0, y0, uv.x, uv.y);
    corner(x1, y0, uv.z, uv.y);
    corner(x1, y1, uv.z, uv.w);
    corner(x0, y0, uv.x, uv.y);
    corner(x1, y1, uv.z, uv.w);
    corner(x0, y1, uv.x, uv.w);
  });
  if (textVertices_.size() > first) texts_.push_back({&g, first, textVertices_.size() - first, t.color, true});
  // After a restart the vertices just added may hold stale texture coordinates; they stay until
  // clearText.
  return font.generation() == generation;
}

std::size_t DynamicGeometry::addView(std::span<const Line> lines, const GameObject* rig, const Vec3& eye) {
  const std::size_t firstStrip = strips_.size();
  for (const auto& [line, colour] : lines) {
    if (!owns(rig, &line->gameObject())) continue;
    const auto& points = line->positions;
    const std::size_t first = vertices_.size();
    // Taking at least 2 points keeps this from being zero or wrapping. With 5 points it is 4, so
    // segment 1 runs from 1/4 to 2/4: widths 1 to 0.2 give 0.8 and 0.6 there, halved to offsets of
    // 0.4 and 0.3.
    const float last = static_cast<float>(std::max<std::size_t>(points.size(), 2) - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec3 a = points[i], b = points[i + 1];
      // A flat strip across the segment, turned to face the eye.
      const Vec3 across = glm::cross(b - a, eye - 0.5f * (a + b));
      const float length = glm::length(across);
      // Zero when the points coincide or the eye is in line with the segment; written this way it
      // skips NaN too.
      if (!(length > 0)) continue;
      const Vec3 side = across / length;
      const float wa = glm::mix(line->startWidth, line->endWidth, static_cast<float>(i) / last) / 2;
      const float wb = glm::mix(line->startWidth, line->endWidth, static_cast<float>(i + 1) / last) / 2;
      // This cross product points to the eye's side of the strip.
      const Vec3 n = glm::normalize(glm::cross(side, b - a));
      const Vec3 corners[6] = {a - side * wa, a + side * wa, b + side * wb,
                               a - side * wa, b + side * wb, b - side * wb};
      for (const Vec3& p : corners) vertices_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}});
    }
    if (vertices_.size() > first)
      strips_.push_back({&line->gameObject(), first, vertices_.size() - first, colour, false});
  }
  for (const Strip& t : texts_) {
    if (!owns(rig, t.owner)) continue;
    const std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), textVertices_.begin() + static_cast<std::ptrdiff_t>(t.first),
                     textVertices_.begin() + static_cast<std::ptrdiff_t>(t.first + t.count));
    // A run's start counts within textVertices_, so it is rebased to where the copy landed in
    // vertices_.
    strips_.push_back({t.owner, first, t.count, t.colour, true});
  }
  return firstStrip;
}

void DynamicGeometry::upload() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  const std::size_t bytes = vertices_.size() * sizeof(MeshVertex);
  if (bytes > capacity_) {
    // At least doubling keeps reallocations rare: 1100 bytes needed over a capacity of 1000
    // allocates 2000.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void DynamicGeometry::bind() const { glBindVertexArray(array_.id()); }

int DynamicGeometry::particleCount(const ParticleSystem& p) {
  const float shown = p.emissionRate * kParticleLifetime;
  // Capping before rounding keeps huge rates within int: 30 a second shows 30, 1000 shows 256, and
  // 0.4 rounds to none.
  return shown > 0 ? static_cast<int>(std::lround(std::min(shown, static_cast<float>(kMaxParticles)))) : 0;
}

// The header only forward-declares GameObject, so its particle template reads the object through
// these two.
Vec3 DynamicGeometry::origin(const GameObject& g) { return g.position(); }
Quat DynamicGeometry::turn(const GameObject& g) { return g.rotation(); }

glm::mat4 DynamicGeometry::particle(const Vec3& origin, const Quat& turn, float clock, int k, int count) {
  const auto n = static_cast<std::uint32_t>(k);
  // Spreads the ages evenly over one life: with 4 particles at clock 0.6, number 3 gets 1.35,
  // which wraps to 0.35. The count must not be zero; forEachParticle returns before that.
  float age = clock + static_cast<float>(k) / static_cast<float>(count);
  age -= std::floor(age);
  // Each particle rises and spreads along its own fixed direction.
  const Vec3 heading(scatter(n * 3) * 2 - 1, 1.5f + scatter(n * 3 + 1), scatter(n * 3 + 2) * 2 - 1);
  const Vec3 at = origin + turn * (heading * (age * 2.0f));
  // Shrinks from 0.35 at birth towards 0.105 at the end of its life.
  const float size = 0.35f * (1 - 0.7f * age);
  return glm::scale(glm::translate(glm::mat4(1), at), Vec3(size));
}

}  // namespace dc
