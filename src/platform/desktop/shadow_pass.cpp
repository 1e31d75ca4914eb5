#include "platform/desktop/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace dc {
namespace {

constexpr float kSideStep = 8;       // metres: the map's side grows and shrinks in these
constexpr float kCasterReach = 300;  // metres towards the sun that casters are looked for
constexpr float kFlatRatio = 0.1f;   // a thing thinner than this share of its narrower side is flat

// The corners of the cube of normalised device coordinates, as bits of the index.
Vec3 cubeCorner(int i) { return {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f}; }

}  // namespace

bool makeDepthTarget(int size, GlTexture& map, GlFramebuffer& framebuffer) {
  map = GlTexture::create();
  glBindTexture(GL_TEXTURE_2D, map.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  framebuffer = GlFramebuffer::create();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

void ShadowPass::init(int mapSize) {
  requested_ = mapSize;
  mapSize_ = std::clamp(mapSize, 64, 8192);
  ready_ = makeDepthTarget(mapSize_, map_, framebuffer_);
}

bool ShadowPass::fit(const glm::mat4& sliceToWorld, const Vec3& sunDirection, float yMin, float yMax) {
  // The slice's corners, then the points of its edges on the two heights:
  // together the corners of the slice cut to the slab between them.
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const Vec4 p = sliceToWorld * Vec4(cubeCorner(i), 1);
    corners[i] = Vec3(p) / p.w;
  }
  const Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const glm::mat4 toLight = glm::lookAt(Vec3(0), sunDirection, up);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool any = false;
  const auto take = [&](const Vec3& world) {
    const Vec3 p(toLight * Vec4(world, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    any = true;
  };
  for (const Vec3& c : corners)
    if (c.y >= yMin && c.y <= yMax) take(c);
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (a & bit) continue;  // each edge once, from its corner without the bit
      const Vec3 p = corners[a], q = corners[a | bit];
      for (const float y : {yMin, yMax}) {
        if ((p.y - y) * (q.y - y) > 0 || p.y == q.y) continue;
        take(glm::mix(p, q, (y - p.y) / (q.y - p.y)));
      }
    }
  if (!any) return false;
  const float side = std::max(kSideStep, std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / kSideStep) * kSideStep);
  texel_ = side / static_cast<float>(mapSize_);
  const Vec2 centre = glm::round(0.5f * Vec2(lo + hi) / texel_) * texel_;
  const float half = side / 2;
  // Light space looks down -z: depth runs from the sun's side of the points
  // (taking in what stands between them and the sun) to their far side.
  lightViewProjection_ = glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                    -hi.z - kCasterReach, -lo.z + 1.0f) *
                         toLight;
  return true;
}

bool ShadowPass::casts(const Vec3& halfExtents) noexcept {
  return halfExtents.y >= kFlatRatio * std::min(halfExtents.x, halfExtents.z);
}

void ShadowPass::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, mapSize_, mapSize_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
}

void ShadowPass::end(GLuint framebuffer) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace dc
