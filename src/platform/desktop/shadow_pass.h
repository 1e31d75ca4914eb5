#pragma once
// The sun's shadow map: a square depth texture fitted, each frame, to what
// the world camera sees within kDistance of it (its view cut to the heights
// of the things it sees), so no texel goes to ground nobody looks at. The
// square's side moves in steps and its centre in whole texels, so shadow
// edges hold still while the camera moves. What casts: lit things that are
// not flat (a slab lying on the ground throws no shadow worth drawing).
#include <string>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"

namespace dc {

// A depth map `size` texels a side that compares for shadow look-ups, and a
// framebuffer that draws depth into it (the framebuffer bound before stays
// bound); false when the driver cannot draw into it.
bool makeDepthTarget(int size, GlTexture& map, GlFramebuffer& framebuffer);

class ShadowPass {
 public:
  static constexpr float kDistance = 90;  // metres from the camera that get shadows
  static constexpr int kDefaultMapSize = 1024;

  // Needs a current GL 3.3 context; builds the map at its size (64 to 8192
  // texels a side). A driver without depth-texture framebuffers leaves the
  // pass not ready.
  void init(int mapSize);
  bool ready() const noexcept { return ready_; }
  // The size init() was asked for.
  int requestedSize() const noexcept { return requested_; }
  GLuint map() const noexcept { return map_.id(); }

  // Fits the sun's view to the part of a camera's view between its near
  // plane and kDistance (`sliceToWorld`: the inverse of that slice's view
  // projection) and between heights yMin and yMax. False when that part is
  // empty: nothing the camera sees can be in shadow.
  bool fit(const glm::mat4& sliceToWorld, const Vec3& sunDirection, float yMin, float yMax);
  const glm::mat4& lightViewProjection() const noexcept { return lightViewProjection_; }
  // The side of one texel of the map, in metres.
  float texelMetres() const noexcept { return texel_; }

  // Whether a lit thing of these world half extents casts a shadow.
  static bool casts(const Vec3& halfExtents) noexcept;

  // Binds the map's framebuffer, cleared, for depth-only drawing; end()
  // binds `framebuffer` back.
  void begin();
  void end(GLuint framebuffer);

 private:
  GlTexture map_;
  GlFramebuffer framebuffer_;
  int mapSize_ = 0, requested_ = 0;
  bool ready_ = false;
  glm::mat4 lightViewProjection_{1};
  float texel_ = 0;
};

}  // namespace dc
