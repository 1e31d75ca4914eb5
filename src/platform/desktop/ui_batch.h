#pragma once
// The UI of one frame as geometry: textured, coloured quads in screen pixels
// (top-left origin, y down), grouped into draw commands that share a texture
// and a clip rectangle. Built on the CPU, drawn by the UI renderer; clearing
// keeps every buffer, so a steady frame fills it without touching the heap.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/media/gui.h"

namespace dc {

// Colour as bytes r, g, b, a in memory order (straight alpha).
inline std::uint32_t packColor(const Vec4& c) noexcept {
  const auto byte = [](float f) { return static_cast<std::uint32_t>(glm::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

struct UiVertex {
  float x = 0, y = 0;  // screen pixels
  float u = 0, v = 0;
  std::uint32_t rgba = 0;  // packColor
};

// What a command samples. The font atlas also carries a white block, so
// solid rectangles and text share it and draw in one call; pictures come
// from the sprite atlas.
enum class UiTexture : std::uint32_t { FontAtlas = 0, Sprites = 1 };

struct UiDrawCommand {
  UiTexture texture = UiTexture::FontAtlas;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool clipped = false;
  Rect clip;  // screen pixels, top-left origin; used when `clipped`
};

class UiBatch {
 public:
  void clear() noexcept {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipped_ = false;
  }

  // Quads added from now on are clipped to `r` (screen pixels, y down).
  void setClip(const Rect& r) noexcept {
    clipped_ = true;
    clip_ = r;
  }
  void clearClip() noexcept { clipped_ = false; }

  // A quad from its corners in order top-left, top-right, bottom-right,
  // bottom-left, with texture coordinates uv = (u0, v0, u1, v1) from the
  // top-left corner to the bottom-right one.
  void quad(const std::array<Vec2, 4>& corners, const Vec4& uv, std::uint32_t rgba,
            UiTexture texture = UiTexture::FontAtlas) {
    UiDrawCommand& cmd = command(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({corners[0].x, corners[0].y, uv.x, uv.y, rgba});
    vertices_.push_back({corners[1].x, corners[1].y, uv.z, uv.y, rgba});
    vertices_.push_back({corners[2].x, corners[2].y, uv.z, uv.w, rgba});
    vertices_.push_back({corners[3].x, corners[3].y, uv.x, uv.w, rgba});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
  }
  // An axis-aligned quad.
  void rect(const Rect& r, const Vec4& uv, std::uint32_t rgba, UiTexture texture = UiTexture::FontAtlas) {
    quad({Vec2(r.x, r.y), Vec2(r.xMax(), r.y), Vec2(r.xMax(), r.yMax()), Vec2(r.x, r.yMax())}, uv, rgba, texture);
  }

  std::span<const UiVertex> vertices() const noexcept { return vertices_; }
  std::span<const std::uint32_t> indices() const noexcept { return indices_; }
  std::span<const UiDrawCommand> commands() const noexcept { return commands_; }
  std::size_t quadCount() const noexcept { return indices_.size() / 6; }

 private:
  // The open command when it matches the texture and clip, else a new one.
  UiDrawCommand& command(UiTexture texture) {
    if (!commands_.empty()) {
      UiDrawCommand& last = commands_.back();
      if (last.texture == texture && last.clipped == clipped_ && (!clipped_ || last.clip == clip_)) return last;
    }
    commands_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0, clipped_, clip_});
    return commands_.back();
  }

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  bool clipped_ = false;
  Rect clip_;
};

}  // namespace dc
