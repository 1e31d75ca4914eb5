#pragma once
// OpenGL through epoxy, and small owning handles for its objects. A handle
// deletes its object when it goes; it moves, it does not copy. Every handle
// must go while its context is current.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>

namespace dc::gl {

template <class Kind>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint id) noexcept : id_(id) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  static Handle create() { return Handle(Kind::create()); }
  GLuint id() const noexcept { return id_; }
  explicit operator bool() const noexcept { return id_ != 0; }
  void reset() noexcept {
    if (id_ != 0) Kind::destroy(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

// The objects made and deleted in batches by a glGen* / glDelete* pair.
template <auto& Gen, auto& Delete>
struct GeneratedKind {
  static GLuint create() {
    GLuint id = 0;
    Gen(1, &id);
    return id;
  }
  static void destroy(GLuint id) { Delete(1, &id); }
};
using BufferKind = GeneratedKind<glGenBuffers, glDeleteBuffers>;
using VertexArrayKind = GeneratedKind<glGenVertexArrays, glDeleteVertexArrays>;
using TextureKind = GeneratedKind<glGenTextures, glDeleteTextures>;
using FramebufferKind = GeneratedKind<glGenFramebuffers, glDeleteFramebuffers>;
using RenderbufferKind = GeneratedKind<glGenRenderbuffers, glDeleteRenderbuffers>;
struct ShaderKind {
  static void destroy(GLuint id) { glDeleteShader(id); }
};
struct ProgramKind {
  static GLuint create() { return glCreateProgram(); }
  static void destroy(GLuint id) { glDeleteProgram(id); }
};

}  // namespace dc::gl

namespace dc {

using GlBuffer = gl::Handle<gl::BufferKind>;
using GlVertexArray = gl::Handle<gl::VertexArrayKind>;
using GlTexture = gl::Handle<gl::TextureKind>;
using GlFramebuffer = gl::Handle<gl::FramebufferKind>;
using GlRenderbuffer = gl::Handle<gl::RenderbufferKind>;

// A linked vertex + fragment program. build() compiles and links; on failure
// it leaves the program empty and says which program and stage failed, with
// the driver's log.
class GlProgram {
 public:
  bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);

  GLuint id() const noexcept { return program_.id(); }
  explicit operator bool() const noexcept { return static_cast<bool>(program_); }
  void use() const { glUseProgram(program_.id()); }
  // The location of a uniform, -1 when the program has none of that name
  // (setting -1 is a no-op in GL).
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  gl::Handle<gl::ProgramKind> program_;
};

}  // namespace dc
