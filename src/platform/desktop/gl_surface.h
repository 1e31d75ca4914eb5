#pragma once
// A window with an OpenGL 3.3 core context: the visible window the player
// sees, or a hidden one that draws into an offscreen framebuffer of the same
// size (tests and benchmarks read its pixels back). The context is current on
// the creating thread while the surface lives; the surface's framebuffer is
// bound on creation, and a renderer that binds its own must bind
// framebuffer() back when it is done.
//
// SDL's video, once a surface starts it, runs until the process ends: the
// display connection and the GL driver it loads stay, so the driver's
// one-time allocations are still reachable at exit (not leaks to the leak
// checker), and later surfaces open sooner.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/gl.h"

struct SDL_Window;

namespace dc {

struct SurfaceOptions {
  int width = 1280, height = 720;
  bool hidden = false, fullscreen = false, resizable = true, vsync = true;
  std::string title;
};

class GlSurface {
 public:
  // Null with `error` set when it cannot be had: "no display (SDL: <SDL's
  // error>)" when SDL's video cannot start, else what failed (window,
  // context, GL version).
  static std::unique_ptr<GlSurface> create(const SurfaceOptions& options, std::string& error);
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  // The drawable size in pixels (the window's may differ from its size in
  // screen units, and follows the player's resizing).
  int width() const;
  int height() const;
  void resize(int width, int height);
  // Binds the surface's framebuffer and sets the viewport to all of it.
  void bind() const;
  // The framebuffer to draw into: 0 for the window, the offscreen one when hidden.
  GLuint framebuffer() const noexcept { return offscreen_.id(); }
  // Shows the frame drawn (a hidden surface only finishes it).
  void swap();
  // The frame drawn so far as RGBA8, top row first, width() * height() * 4
  // bytes. Read before swap(): after it the window's back buffer is undefined.
  std::vector<std::uint8_t> readPixels() const;
  void readPixels(std::vector<std::uint8_t>& rgba) const;
  SDL_Window* window() const noexcept { return window_; }
  bool hidden() const noexcept { return hidden_; }

 private:
  GlSurface() = default;
  bool makeOffscreen(int width, int height, std::string& error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool hidden_ = false;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  GlFramebuffer offscreen_;
  GlRenderbuffer colour_, depth_;
  mutable std::vector<std::uint8_t> row_;  // scratch for flipping rows
};

}  // namespace dc
