#pragma once
// The world's shader programs and their uniforms: the lit program for
// opaque surfaces (no discard, so the rasteriser tests depth before it
// shades), the same program cutting out what its texture leaves transparent
// (pictures and text), and the sun's depth-only program for the shadow map.
#include <string>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"

namespace dc {

class SceneShaders {
 public:
  enum Program : int { Opaque, CutOut, kLitPrograms };

  // What every lit program is told once a frame.
  struct Frame {
    Vec3 sunDirection;  // unit length, the way the light travels
    Vec3 sunColour, ambient, fogColour;
    float fogStart, fogEnd;
    glm::mat4 lightViewProjection;
    float shadowOffset;  // metres along the normal the map is looked up at
  };

  // Needs a current GL 3.3 context; false with `error` naming the program.
  bool build(std::string& error);

  // Sets the frame's uniforms on every lit program; the shadow map is read
  // from texture unit 1, the surface's texture from unit 0.
  void setFrame(const Frame& frame);
  // Binds a lit program and points it at a view.
  void useLit(Program p, const glm::mat4& viewProjection, const Vec3& eye, bool shadows);
  // The bound lit program samples its texture's red channel as coverage
  // (text) rather than as colour.
  void setAlphaTexture(Program p, bool on);

  // Binds the shadow program for a light.
  void useShadow(const glm::mat4& lightViewProjection);

 private:
  struct Lit {
    GlProgram program;
    GLint viewProjection, cameraPosition, sunDirection, sunColour, ambient, fogColour, fog, texture, alphaTexture,
        lightViewProjection, shadows, shadowMap, shadowOffset;
  };
  Lit lit_[kLitPrograms];
  GlProgram shadow_;
  GLint shadowLight_ = -1;
};

}  // namespace dc
