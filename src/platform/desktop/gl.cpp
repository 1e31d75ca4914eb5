/*
 * Compiles vertex and fragment sources into shaders and links them into the program that GlProgram
 * holds. build() runs compile() on each stage in turn and stops at the first failure, with the
 * driver's log in the error text. The shader handles are locals of build(), so the shaders are
 * deleted on every way out. A GL context must be current throughout.
 */
#include "platform/desktop/gl.h"

#include <fmt/core.h>

namespace dc {
namespace {

// A shader's or a program's info log, without its trailing NULs and newlines.
template <auto& GetParameter, auto& GetLog>
std::string infoLog(GLuint object) {
  // GL counts the terminating NUL in this length: a log of "bad" and a newline is reported as 5,
  // and the trimming below leaves "bad".
  GLint length = 0;
  GetParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) GetLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string shaderLog(GLuint shader) { return infoLog<glGetShaderiv, glGetShaderInfoLog>(shader); }
std::string programLog(GLuint program) { return infoLog<glGetProgramiv, glGetProgramInfoLog>(program); }

gl::Handle<gl::ShaderKind> compile(GLenum stage, std::string_view source, std::string& log) {
  gl::Handle<gl::ShaderKind> shader(glCreateShader(stage));
  const char* text = source.data();
  // The length goes along because a string_view need not end in a NUL.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader.id(), 1, &text, &length);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = shaderLog(shader.id());
    shader.reset();
  }
  return shader;
}

}  // namespace

bool GlProgram::build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
  // Emptied first, so a failed rebuild does not leave the earlier program in use.
  program_.reset();
  std::string log;
  const auto vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vertex) {
    error = fmt::format("shader program '{}': the vertex shader does not compile: {}", name, log);
    return false;
  }
  const auto fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fragment) {
    error = fmt::format("shader program '{}': the fragment shader does not compile: {}", name, log);
    return false;
  }
  auto program = gl::Handle<gl::ProgramKind>::create();
  glAttachShader(program.id(), vertex.id());
  glAttachShader(program.id(), fragment.id());
  glLinkProgram(program.id());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  // A deleted shader lives on while it is attached, so both are detached whether or not the link
  // worked.
  glDetachShader(program.id(), vertex.id());
  glDetachShader(program.id(), fragment.id());
  if (ok != GL_TRUE) {
    error = fmt::format("shader program '{}' does not link: {}", name, programLog(program.id()));
    return false;
  }
  program_ = std::move(program);
  return true;
}

}  // namespace dc
