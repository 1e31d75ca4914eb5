/*
 * Turns GLSL source strings into two lit programs and a depth-only shadow program, and feeds them
 * their uniforms. build() compiles one lit fragment source twice, with and without CUT_OUT, and
 * stores the uniform locations that the other methods write through, so it has to succeed first.
 * After that setFrame() gives both lit programs the values a frame shares, and useLit() binds one
 * of them and adds what depends on the view. A glUniform call acts on the bound program, so each
 * setter either binds its program or relies on an earlier bind.
 */
#include "platform/desktop/scene_shaders.h"

#include <string>

namespace dc {
namespace {

// GLSL wants #version ahead of everything but blanks and comments, so the lit sources, which have
// none, are joined behind this string. The shadow sources carry their own.
constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kCutOut = "#define CUT_OUT\n";

// A mat4 attribute takes one location per column, so iModel fills 3 to 6 and iColour starts at 7.
// vLight is not divided by w, which holds for an orthographic light matrix, where w stays 1.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColour;
layout(location = 8) in vec4 iUvOffset;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uCameraPosition;
uniform float uShadowOffset;  // metres along the normal: a few of the map's texels
out vec3 vWorld;
out vec3 vLight;  // where the shadow map is looked up
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColour;
flat out float vUnlit;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  // A little off the surface, so a face does not shadow itself.
  vec3 n = normalize(vNormal);
  if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
  vLight = (uLightViewProjection * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz * 0.5 + 0.5;
  vUv = aUv + iUvOffset.xy;
  vColour = iColour;
  vUnlit = iUvOffset.z;
  gl_Position = uViewProjection * world;
}
)";

// Opaque surfaces are drawn in their colour alone (their texture is white);
// cut-out ones sample theirs and drop what it leaves transparent.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vLight;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColour;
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
out vec4 fragColour;
void main() {
#ifdef CUT_OUT
  vec4 texel = texture(uTexture, vUv);
  vec4 base = uAlphaTexture ? vec4(vColour.rgb, vColour.a * texel.r) : vColour * texel;
  if (base.a < 0.02) discard;
#else
  vec4 base = vColour;
#endif
  vec3 colour = base.rgb;
  vec3 toEye = uCameraPosition - vWorld;
  if (vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of a face are lit alike
    float sun = max(dot(n, -uSunDirection), 0.0);
    // A face turned from the sun is in its own shade: the map has nothing to add.
    if (uShadows && sun > 0.0) {
      vec3 p = vLight;
      p.z -= 0.0005;
      if (all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
        vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
        sun *= 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z)) +
                       texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z)));
      }
    }
    colour *= uAmbient + uSunColour * sun;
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
// Nothing to output: the rasteriser writes the depth itself.
constexpr const char* kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

}  // namespace

bool SceneShaders::build(std::string& error) {
  const std::string vertex = std::string(kVersion) + kVertexShader;
  const std::string opaque = std::string(kVersion) + kFragmentShader;
  // The define has to stand between the version line and the body, where the #ifdef reads it.
  const std::string cutOut = std::string(kVersion) + kCutOut + kFragmentShader;
  if (!lit_[Opaque].program.build("scene", vertex, opaque, error)) return false;
  if (!lit_[CutOut].program.build("scene (cut-out)", vertex, cutOut, error)) return false;
  // Locations belong to one linked program, so they are looked up per program although the names
  // are the same. Without CUT_OUT the fragment source does not read uTexture or uAlphaTexture; GL
  // ignores a glUniform call on location -1, its answer for a uniform that is not active.
  for (Lit& l : lit_) {
    const GlProgram& p = l.program;
    l.viewProjection = p.uniform("uViewProjection");
    l.cameraPosition = p.uniform("uCameraPosition");
    l.sunDirection = p.uniform("uSunDirection");
    l.sunColour = p.uniform("uSunColour");
    l.ambient = p.uniform("uAmbient");
    l.fogColour = p.uniform("uFogColour");
    l.fog = p.uniform("uFog");
    l.texture = p.uniform("uTexture");
    l.alphaTexture = p.uniform("uAlphaTexture");
    l.lightViewProjection = p.uniform("uLightViewProjection");
    l.shadows = p.uniform("uShadows");
    l.shadowMap = p.uniform("uShadowMap");
    l.shadowOffset = p.uniform("uShadowOffset");
  }
  if (!shadow_.build("shadow", kShadowVertexShader, kShadowFragmentShader, error)) return false;
  shadowLight_ = shadow_.uniform("uLightViewProjection");
  return true;
}

// Leaves the last lit program bound, so useLit() has to follow before anything is drawn.
void SceneShaders::setFrame(const Frame& f) {
  for (const Lit& l : lit_) {
    l.program.use();
    // The two samplers have different types, and GL refuses to draw when such samplers share a
    // texture unit, as they would at their default of 0.
    glUniform1i(l.texture, 0);
    glUniform1i(l.shadowMap, 1);
    // A starting value for the frame: useLit() does not touch it, so what setAlphaTexture() sets
    // lasts until it is set again or the next setFrame().
    glUniform1i(l.alphaTexture, 0);
    glUniform1i(l.shadows, 0);
    glUniformMatrix4fv(l.lightViewProjection, 1, GL_FALSE, &f.lightViewProjection[0][0]);
    glUniform1f(l.shadowOffset, f.shadowOffset);
    glUniform3fv(l.sunDirection, 1, &f.sunDirection.x);
    glUniform3fv(l.sunColour, 1, &f.sunColour.x);
    glUniform3fv(l.ambient, 1, &f.ambient.x);
    glUniform3fv(l.fogColour, 1, &f.fogColour.x);
    // Fog grows linearly between the two distances: with 50 and 150, a point 100 from the eye is
    // mixed half with the fog colour.
    glUniform2f(l.fog, f.fogStart, f.fogEnd);
  }
}

// `p` indexes lit_, so it must be Opaque or CutOut; kLitPrograms is their count.
void SceneShaders::useLit(Program p, const glm::mat4& viewProjection, const Vec3& eye, bool shadows) {
  const Lit& l = lit_[p];
  l.program.use();
  glUniformMatrix4fv(l.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(l.cameraPosition, 1, &eye.x);
  glUniform1i(l.shadows, shadows ? 1 : 0);
}

// Does not bind: `p` must be the program useLit() bound last, or its location is written into
// another program.
void SceneShaders::setAlphaTexture(Program p, bool on) { glUniform1i(lit_[p].alphaTexture, on ? 1 : 0); }

// Replaces the bound lit program, so lit drawing afterwards needs useLit() again.
void SceneShaders::useShadow(const glm::mat4& lightViewProjection) {
  shadow_.use();
  glUniformMatrix4fv(shadowLight_, 1, GL_FALSE, &lightViewProjection[0][0]);
}

}  // namespace dc
