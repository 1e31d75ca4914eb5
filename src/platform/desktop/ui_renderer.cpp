/*
 * Draws the UI geometry that the painter builds on the CPU, using one shader and two
 * single-channel coverage textures, glyphs and sprite pictures. A successful init has to come
 * first: it loads the font, then builds the program, buffers and glyph texture; pictures are
 * optional and are loaded after it. Each draw has the painter fill the shared batch, uploads the
 * glyph rows that changed and then the geometry, and issues one indexed draw per non-empty
 * command. The font atlas and batch live in the state object and are reused from frame to frame,
 * as are the GL buffers.
 */
#include "platform/desktop/ui_renderer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/sprite_atlas.h"
#include "platform/desktop/ui_batch.h"
#include "platform/desktop/ui_painter.h"

namespace dc {

namespace {

// Positions arrive in target pixels with y down and leave in clip space with y up. On a target 200
// pixels wide, x = 50 becomes -0.5; y = 0 becomes 1, the top edge.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uTarget.x * 2.0 - 1.0, 1.0 - aPosition.y / uTarget.y * 2.0, 0.0, 1.0);
}
)";

// The atlas holds coverage: glyph ink, or full in the white block.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// GL state the UI pass changes, put back afterwards.
struct SavedState {
  GLboolean blend, depthTest, cullFace, scissorTest;
  SavedState()
      : blend(glIsEnabled(GL_BLEND)),
        depthTest(glIsEnabled(GL_DEPTH_TEST)),
        cullFace(glIsEnabled(GL_CULL_FACE)),
        scissorTest(glIsEnabled(GL_SCISSOR_TEST)) {}
  // Runs as draw returns, so the scissor test ends as the caller had it, whichever kind of command
  // came last.
  ~SavedState() {
    set(GL_BLEND, blend);
    set(GL_DEPTH_TEST, depthTest);
    set(GL_CULL_FACE, cullFace);
    set(GL_SCISSOR_TEST, scissorTest);
  }
  static void set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
};

// A square single-channel texture of `size` pixels a side from `rows`, top
// row first, filtered linearly and clamped at its edges.
GlTexture coverageTexture(int size, const std::uint8_t* rows) {
  GlTexture texture = GlTexture::create();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  // Rows are packed one byte per pixel. GL's default alignment of 4 would misread them whenever
  // the size is not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, rows);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

struct UiRenderer::State {
  FontAtlas atlas;
  UiPainter painter;
  UiBatch batch;
  GlProgram program;
  GLint targetUniform = -1;
  GlVertexArray vertexArray;
  GlBuffer vertices, indices;
  std::size_t vertexCapacity = 0, indexCapacity = 0;  // in bytes
  GlTexture atlasTexture;
  SpriteAtlas pictures;
  GlTexture picturesTexture;

  bool buildGl(std::string& error);
  void uploadAtlas();
  void uploadBatch();
};

// Needs the font atlas loaded already, since its pixels are uploaded here.
bool UiRenderer::State::buildGl(std::string& error) {
  if (!program.build("ui", kVertexShader, kFragmentShader, error)) return false;
  targetUniform = program.uniform("uTarget");
  program.use();
  glUniform1i(program.uniform("uAtlas"), 0);

  vertexArray = GlVertexArray::create();
  vertices = GlBuffer::create();
  indices = GlBuffer::create();
  glBindVertexArray(vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
  // Bound while the vertex array is, so the array remembers it and draw need not bind it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
  glBindVertexArray(0);

  glActiveTexture(GL_TEXTURE0);
  // The whole atlas goes up here, so the rows marked dirty until now are taken and dropped; the
  // first draw then sends only later changes.
  atlasTexture = coverageTexture(FontAtlas::kSize, atlas.pixels().data());
  (void)atlas.takeDirtyRows();

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = fmt::format("UI renderer: setting up its GL objects failed (GL error 0x{:04X})", e);
    return false;
  }
  return true;
}

void UiRenderer::State::uploadAtlas() {
  const FontAtlas::Rows rows = atlas.takeDirtyRows();
  // An empty range means no glyph was added since the last upload.
  if (rows.first >= rows.end) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Full-width rows are sent, so the source starts first * kSize bytes in. Writes to the texture
  // bound by the caller.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, FontAtlas::kSize, rows.end - rows.first, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.pixels().data() + static_cast<std::size_t>(rows.first) * FontAtlas::kSize);
}

// Buffers grow to the largest frame seen and are refilled in place after.
void UiRenderer::State::uploadBatch() {
  const auto v = batch.vertices();
  const auto i = batch.indices();
  const std::size_t vBytes = v.size_bytes(), iBytes = i.size_bytes();
  glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
  if (vBytes > vertexCapacity) {
    // At least doubles, so slowly growing frames seldom reallocate: from 1000 bytes, a need of
    // 1200 gives 2000, and a need of 5000 gives 5000.
    vertexCapacity = std::max(vBytes, vertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), v.data());
  // The element buffer binding belongs to the vertex array, bound by the caller.
  if (iBytes > indexCapacity) {
    indexCapacity = std::max(iBytes, indexCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), i.data());
}

UiRenderer::UiRenderer() : state_(std::make_unique<State>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(const std::filesystem::path& fontFile, std::string& error) {
  // Cleared first, so that after a failed init draw does nothing.
  ready_ = false;
  if (!state_->atlas.load(fontFile, error)) return false;
  if (!state_->buildGl(error)) return false;
  ready_ = true;
  return true;
}

bool UiRenderer::loadPictures(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir,
                              std::string& error) {
  State& s = *state_;
  // The painter lets go of the atlas before it is refilled; on any early return below it keeps
  // none and draws filled rectangles instead.
  s.painter.usePictures(nullptr);
  if (!ready_) {
    error = "UI renderer: pictures loaded before init";
    return false;
  }
  if (!s.pictures.init(catalogue, assetsDir, error)) return false;
  if (s.pictures.empty()) return true;
  s.picturesTexture = coverageTexture(s.pictures.size(), s.pictures.pixels().data());
  s.painter.usePictures(&s.pictures);
  return true;
}

UiPainter& UiRenderer::painter() noexcept { return state_->painter; }

void UiRenderer::draw(const Engine& engine, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  State& s = *state_;
  // Must precede uploadAtlas, because painting rasterises the glyphs this frame needs.
  s.painter.paint(engine, width, height, s.atlas, s.batch);
  if (s.batch.commands().empty()) return;

  const SavedState saved;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that coverage accumulates: 0.5 drawn over an opaque 1 stays 1,
  // where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);

  s.program.use();
  glUniform2f(s.targetUniform, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.atlasTexture.id());
  // Relies on the glyph texture bound just above.
  s.uploadAtlas();
  // Bound before uploadBatch, whose index upload goes to this array's element buffer.
  glBindVertexArray(s.vertexArray.id());
  s.uploadBatch();

  for (const UiDrawCommand& cmd : s.batch.commands()) {
    if (cmd.indexCount == 0) continue;
    if (cmd.clipped) {
      // Scissor boxes count from the bottom-left corner.
      glEnable(GL_SCISSOR_TEST);
      // The clip has y down, so its lower edge gives the scissor's origin: a yMax of 150 on a
      // target 600 high starts at 450. Negative sizes are a GL error that would leave the previous
      // box in force, so they become 0 and nothing is drawn.
      glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(static_cast<float>(height) - cmd.clip.yMax()),
                static_cast<GLsizei>(std::max(0.0f, cmd.clip.width)),
                static_cast<GLsizei>(std::max(0.0f, cmd.clip.height)));
    } else {
      // Keeps an earlier command's clip from carrying over.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, cmd.texture == UiTexture::Sprites ? s.picturesTexture.id() : s.atlasTexture.id());
    // With an index buffer bound, the pointer is a byte offset: firstIndex 6 gives 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
  }
  // Unbound first, so that later element buffer bindings elsewhere cannot alter this vertex array.
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace dc
