/*
 * Opens an SDL window with an OpenGL context and lets callers draw, present and read back in the
 * same way whether the window is visible or hidden. A hidden surface draws into renderbuffers made
 * by makeOffscreen(). A visible one leaves offscreen_ empty, and its id of 0 is GL's name for the
 * window's own framebuffer, so bind() and readPixels() can use the id in both cases. create() must
 * get through its steps in order, since each needs the one before.
 */
#include "platform/desktop/gl_surface.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstring>

namespace dc {

std::unique_ptr<GlSurface> GlSurface::create(const SurfaceOptions& options, std::string& error) {
  // Owned from the start: an early return below destroys the half-built surface, and the
  // destructor skips a window or context that is still null.
  std::unique_ptr<GlSurface> surface(new GlSurface());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display (SDL: {})", SDL_GetError());
    return nullptr;
  }
  surface->hidden_ = options.hidden;

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::max(1, options.width), height = std::max(1, options.height);
  surface->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (surface->window_ == nullptr) {
    error = fmt::format("cannot open a {}x{} OpenGL window: {}", width, height, SDL_GetError());
    return nullptr;
  }
  surface->context_ = SDL_GL_CreateContext(surface->window_);
  if (surface->context_ == nullptr) {
    error = fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;
  }
  // epoxy gives the version as major * 10 + minor, so 3.3 is 33 and 4.6 is 46. It asks the current
  // context, which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    error =
        fmt::format("OpenGL 3.3 is needed, the driver gives {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  // A hidden surface never shows, so it never waits for the screen.
  SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);
  if (options.hidden && !surface->makeOffscreen(width, height, error)) return nullptr;
  surface->bind();
  return surface;
}

GlSurface::~GlSurface() {
  if (context_ != nullptr) {
    // The handles need the context to delete their objects.
    SDL_GL_MakeCurrent(window_, context_);
    // Reset by hand because the members' own destructors run after this body, when the context is
    // gone; by then they hold 0 and do nothing.
    offscreen_.reset();
    colour_.reset();
    depth_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // SDL's video is left running: see the header.
}

// Makes the framebuffer objects on the first call and only replaces their storage on later ones,
// so framebuffer() keeps its id across a resize. The recorded size changes only once the
// framebuffer is complete, which lets resize() go back to the last good size. It leaves offscreen_
// bound.
bool GlSurface::makeOffscreen(int width, int height, std::string& error) {
  if (!offscreen_) offscreen_ = GlFramebuffer::create();
  if (!colour_) colour_ = GlRenderbuffer::create();
  if (!depth_) depth_ = GlRenderbuffer::create();
  glBindRenderbuffer(GL_RENDERBUFFER, colour_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
  // One renderbuffer serves as both depth and stencil, in the packed format allocated above.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = fmt::format("cannot make a {}x{} offscreen framebuffer (status 0x{:x})", width, height, status);
    return false;
  }
  offscreenWidth_ = width;
  offscreenHeight_ = height;
  return true;
}

int GlSurface::width() const {
  if (hidden_) return offscreenWidth_;
  int w = 0, h = 0;
  // Asked of SDL on each call, so it follows resizing and high-DPI scaling: a window 1280 units
  // wide at a scale of 2 gives 2560.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlSurface::height() const {
  if (hidden_) return offscreenHeight_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GlSurface::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  SDL_SetWindowSize(window_, width, height);
  if (hidden_) {
    std::string error;
    if (!makeOffscreen(width, height, error)) {
      // Storage of a size the driver takes before is kept on failure.
      makeOffscreen(offscreenWidth_, offscreenHeight_, error);
    }
  }
  // The viewport does not follow a new size by itself, so it is set again here.
  bind();
}

void GlSurface::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.id());
  glViewport(0, 0, width(), height());
}

void GlSurface::swap() {
  if (hidden_) {
    // There is nothing to present; glFinish returns once the GL commands issued so far are
    // complete.
    glFinish();
    return;
  }
  SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> GlSurface::readPixels() const {
  std::vector<std::uint8_t> rgba;
  readPixels(rgba);
  return rgba;
}

void GlSurface::readPixels(std::vector<std::uint8_t>& rgba) const {
  const int w = width(), h = height();
  const auto stride = static_cast<std::size_t>(w) * 4;
  rgba.resize(stride * static_cast<std::size_t>(h));
  // A drawable with no width or height leaves nothing to read, and the result is an empty vector.
  if (rgba.empty()) return;
  GLint previousRead = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_.id());
  // A framebuffer object has no back buffer, so the hidden surface reads its colour attachment;
  // the window reads the frame not yet swapped.
  glReadBuffer(hidden_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  // Rows must follow one another without padding, as the stride of w * 4 assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  // GL's rows run bottom up; pictures run top down.
  row_.resize(stride);
  // Swaps rows from the outside in: with h = 5 it swaps 0 with 4 and 1 with 3, and row 2 stays.
  // The scratch row is a member, so repeated reads reuse its memory.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    auto* a = rgba.data() + static_cast<std::size_t>(top) * stride;
    auto* b = rgba.data() + static_cast<std::size_t>(bottom) * stride;
    std::memcpy(row_.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row_.data(), stride);
  }
}

}  // namespace dc
