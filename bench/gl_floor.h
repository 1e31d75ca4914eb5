#pragma once
// The floor the world renderer is measured against: a bare OpenGL 3.3
// program (the window's context, epoxy, nothing of the runtime) that draws a
// fixed scene as a plain program would: boxes as instances of one cube with
// back faces culled, lit by the sun and ambient light with distance fog and
// the sun's shadow map looked up in four taps (the same kind of shading as
// the world's); the shadow map a 1024-texel square of 180 m around the spot
// 40 m ahead of the camera, the boxes drawn into it first; then the UI's
// quads blended over the frame (in their colours: a bare program has no font
// atlas, so glyphs are filled quads, which costs the same fragments). Its
// data goes up once; a frame is three draw calls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/ui_batch.h"

namespace dc::bench {

struct FloorBox {
  glm::mat4 model;  // of the unit cube
  Vec4 colour;
};

struct FloorScene {
  std::vector<FloorBox> boxes;
  glm::mat4 viewProjection{1};
  Vec3 eye{0}, forward{0, 0, 1};  // the camera's position and the way it looks
  Vec3 sunDirection{0, -1, 0}, sunColour{0.7f}, ambient{0.45f}, fogColour{0.6f};
  float fogStart = 150, fogEnd = 1200;
  std::vector<UiVertex> uiVertices;
  std::vector<std::uint32_t> uiIndices;
};

class GlFloor {
 public:
  // Needs a current GL 3.3 context; false with `error` saying what failed.
  bool init(std::string& error);
  // Uploads the scene, drawn by every draw() after.
  void load(const FloorScene& scene);
  // One frame into `framebuffer`, width x height pixels.
  void draw(GLuint framebuffer, int width, int height);

 private:
  struct Instance {
    glm::mat4 model;
    Vec4 colour;
  };
  FloorScene scene_;
  glm::mat4 light_{1};
  GlProgram lit_, depth_, ui_;
  GLint litViewProjection_ = -1, litLight_ = -1, litEye_ = -1, depthLight_ = -1, uiSize_ = -1;
  GlVertexArray cube_, uiArray_;
  GlBuffer cubeVertices_, instances_, uiVertices_, uiIndices_;
  GlTexture shadowMap_;
  GlFramebuffer shadowFramebuffer_;
  GLsizei boxes_ = 0, uiIndexCount_ = 0;
};

}  // namespace dc::bench
