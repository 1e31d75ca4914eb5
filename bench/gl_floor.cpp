/*
 * Draws a fixed scene of coloured boxes with one sun shadow map and a flat UI layer over it, in
 * three draw calls. init() builds the programs, vertex arrays and shadow target once; load()
 * uploads a scene's data and the uniforms that stay the same between frames; draw() then only sets
 * state and issues the calls. They must run in that order with a current GL context. Both the
 * depth and the lit pass use the light matrix made in load(), so shadows line up with the boxes
 * that cast them.
 */
#include "gl_floor.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/shadow_pass.h"

namespace dc::bench {
namespace {

constexpr int kMapSize = 1024;
// The shadow map covers a square of 2 * kReach = 180 m, about 0.18 m a texel, centred kAhead in
// front of the eye.
constexpr float kReach = 90, kAhead = 40, kDepth = 600;  // metres

// The matrix takes locations 2 to 5, one per column, which puts the colour at 6; init() sets up
// the same numbers. The cube's normals lie along its axes, so scaling a box changes only their
// length, and the fragment shader normalises them.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vColour = iColour;
  gl_Position = uViewProjection * world;
}
)";
// The shadow lookup is shifted along the normal and then 0.0005 nearer the sun, which is 0.3 m of
// the 600 m depth range, to keep faces from shadowing themselves. Four comparisons half a texel
// away are averaged for softer edges, and points outside the map count as lit. Fog grows linearly
// with distance: from 100 to 300 m, a point at 200 m is half fogged.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uEye, uSun, uSunColour, uAmbient, uFogColour;
uniform vec2 uFog;
uniform mat4 uLight;
uniform float uOffset;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  vec4 light = uLight * vec4(vWorld + n * uOffset, 1.0);
  vec3 p = light.xyz / light.w * 0.5 + 0.5;
  p.z -= 0.0005;
  float sunlit = 1.0;
  if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
    vec2 t = 1.0 / vec2(textureSize(uShadowMap, 0));
    sunlit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z)) +
                     texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, p.z)) +
                     texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z)) +
                     texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, p.z)));
  }
  vec3 colour = vColour.rgb * (uAmbient + uSunColour * max(dot(n, -uSun), 0.0) * sunlit);
  float fog = clamp((length(toEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour, fog), 1.0);
}
)";
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLight;
void main() { gl_Position = uLight * iModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";
// Turns pixels counted from the top left, y down, into clip space: on a 1920 by 1080 target (0, 0)
// goes to (-1, 1) and (960, 540) to the centre.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 2) in vec4 aColour;
uniform vec2 uSize;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = vec4(aPixel / uSize * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";
constexpr const char* kUiFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// The unit cube's 12 triangles, position and normal, wound as the world's
// meshes are.
std::vector<float> cube() {
  std::vector<float> v;
  const Vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                            {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    // For the +x face this gives right = +z, and the corners then run clockwise seen from outside.
    // The front-face settings in draw() depend on that winding.
    const Vec3 n = f[0], up = f[1], right = glm::cross(up, -n);
    const Vec3 c[4] = {0.5f * (n - right - up), 0.5f * (n + right - up), 0.5f * (n + right + up),
                       0.5f * (n - right + up)};
    // Two triangles a face make 36 vertices in all, the count both instanced draws use.
    for (int i : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {c[i].x, c[i].y, c[i].z, n.x, n.y, n.z});
  }
  return v;
}

}  // namespace

bool GlFloor::init(std::string& error) {
  // Stops at the first program that fails, before any buffer is created.
  if (!lit_.build("floor lit", kLitVertex, kLitFragment, error) ||
      !depth_.build("floor depth", kDepthVertex, kDepthFragment, error) ||
      !ui_.build("floor ui", kUiVertex, kUiFragment, error))
    return false;
  litViewProjection_ = lit_.uniform("uViewProjection");
  litLight_ = lit_.uniform("uLight");
  litEye_ = lit_.uniform("uEye");
  depthLight_ = depth_.uniform("uLight");
  uiSize_ = ui_.uniform("uSize");

  const std::vector<float> vertices = cube();
  cube_ = GlVertexArray::create();
  cubeVertices_ = GlBuffer::create();
  instances_ = GlBuffer::create();
  glBindVertexArray(cube_.id());
  glBindBuffer(GL_ARRAY_BUFFER, cubeVertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // A matrix attribute is fed as four vec4 columns, so five slots follow one another at offsets 0,
  // 16, 32, 48 and 64: Instance must keep the matrix first and the colour right behind it. The
  // divisor of 1 advances them once per box instead of once per vertex.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(i * sizeof(Vec4)));
    glVertexAttribDivisor(2 + i, 1);
  }

  uiArray_ = GlVertexArray::create();
  uiVertices_ = GlBuffer::create();
  uiIndices_ = GlBuffer::create();
  glBindVertexArray(uiArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.id());
  // The index buffer binding belongs to the bound vertex array, so it has to be made while
  // uiArray_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(2);
  // Normalised, so a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
  glBindVertexArray(0);

  const bool complete = makeDepthTarget(kMapSize, shadowMap_, shadowFramebuffer_);
  if (!complete) error = "the floor's shadow framebuffer is not complete";
  return complete;
}

void GlFloor::load(const FloorScene& scene) {
  // Kept because draw() still needs the fog colour.
  scene_ = scene;
  std::vector<Instance> instances;
  instances.reserve(scene.boxes.size());
  for (const FloorBox& b : scene.boxes) instances.push_back({b.model, b.colour});
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // Refills the same buffer object, so the attribute pointers set in init() stay valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
               GL_STATIC_DRAW);
  boxes_ = static_cast<GLsizei>(instances.size());
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.uiVertices.size() * sizeof(UiVertex)),
               scene.uiVertices.data(), GL_STATIC_DRAW);
  // Binding the array brings its index buffer back as the target of the next upload.
  glBindVertexArray(uiArray_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.uiIndices.size() * sizeof(std::uint32_t)),
               scene.uiIndices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  uiIndexCount_ = static_cast<GLsizei>(scene.uiIndices.size());

  // The direction must not be zero, which cannot be normalised, nor vertical, where lookAt's up
  // vector would be parallel to the view.
  const Vec3 sun = glm::normalize(scene.sunDirection);
  const Vec3 spot = scene.eye + scene.forward * kAhead;
  // The sun's viewpoint stands 300 m back from the spot, putting it in the middle of the 0 to 600
  // m depth range.
  light_ = glm::ortho(-kReach, kReach, -kReach, kReach, 0.0f, kDepth) *
           glm::lookAt(spot - sun * (kDepth / 2), spot, Vec3(0, 1, 0));
  // Uniforms go to the program in use and stay with it, so draw() need not set these again.
  lit_.use();
  glUniformMatrix4fv(litViewProjection_, 1, GL_FALSE, &scene.viewProjection[0][0]);
  glUniformMatrix4fv(litLight_, 1, GL_FALSE, &light_[0][0]);
  glUniform3fv(litEye_, 1, &scene.eye.x);
  glUniform3fv(lit_.uniform("uSun"), 1, &sun.x);
  glUniform3fv(lit_.uniform("uSunColour"), 1, &scene.sunColour.x);
  glUniform3fv(lit_.uniform("uAmbient"), 1, &scene.ambient.x);
  glUniform3fv(lit_.uniform("uFogColour"), 1, &scene.fogColour.x);
  glUniform2f(lit_.uniform("uFog"), scene.fogStart, scene.fogEnd);
  // Two texels of the shadow map: 4 * 90 / 1024 is about 0.35 m.
  glUniform1f(lit_.uniform("uOffset"), 4 * kReach / kMapSize);
  // Texture unit 1, where draw() binds the shadow map.
  glUniform1i(lit_.uniform("uShadowMap"), 1);
  depth_.use();
  glUniformMatrix4fv(depthLight_, 1, GL_FALSE, &light_[0][0]);
  glUseProgram(0);
}

void GlFloor::draw(GLuint framebuffer, int width, int height) {
  // Sets the state it needs itself, since the UI part of the previous frame leaves depth testing
  // and culling off. The clears below also depend on the depth mask and the scissor test.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glBindVertexArray(cube_.id());

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.id());
  glViewport(0, 0, kMapSize, kMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, a further guard against self-shadowing; switched
  // off again before the lit pass.
  glPolygonOffset(2.0f, 4.0f);
  glFrontFace(GL_CW);  // the sun's view has no mirror
  depth_.use();
  glDrawArraysInstanced(GL_TRIANGLES, 0, 36, boxes_);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // Empty background gets the fog colour, so fully fogged boxes blend into it.
  glClearColor(scene_.fogColour.r, scene_.fogColour.g, scene_.fogColour.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The opposite of the shadow pass, as a mirrored view reverses the winding on screen.
  glFrontFace(GL_CCW);
  lit_.use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
  glActiveTexture(GL_TEXTURE0);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 36, boxes_);

  // The UI is layered purely by index order, later triangles over earlier ones, and may be wound
  // either way.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ui_.use();
  glUniform2f(uiSize_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(uiArray_.id());
  glDrawElements(GL_TRIANGLES, uiIndexCount_, GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace dc::bench
