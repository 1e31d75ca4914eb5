#pragma once
// Immediate-mode drawing: components record labels and textures during the
// onGUI pass into a per-frame command list that the front end (or a state
// dump, or a test) reads afterwards. Rectangles are in screen pixels from the
// top-left corner with y down, as immediate-mode UI is laid out.
//
// Recording reuses the commands of earlier frames, strings included, so a
// steady frame records without touching the heap.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace dc {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const noexcept { return x + width; }
  float yMax() const noexcept { return y + height; }
  Vec2 min() const noexcept { return {x, y}; }
  Vec2 size() const noexcept { return {width, height}; }
  Vec2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges: min inclusive, max exclusive.
  bool contains(Vec2 p) const noexcept { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;

  // Read and written as {"x", "y", "width", "height"} in scene files.
  template <class V>
  void visitFields(V&& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
  }
};

struct GuiCommand {
  enum Kind { Label, Texture, BeginGroup, EndGroup };
  Kind kind = Label;
  Rect rect;            // screen pixels, group offsets applied
  std::string text;     // Label
  std::string texture;  // Texture
  Vec4 color{1};
  int depth = 0;       // lower depth is drawn on top
  int fontSize = 0;    // 0: the default size
  float rotation = 0;  // degrees, clockwise on screen, about `pivot`
  Vec2 pivot{0};
};

class GuiDrawList {
 public:
  static constexpr int kMaxGroupDepth = 16;

  GuiDrawList();

  // Empties the list and resets colour, depth, font size, matrix and groups;
  // keeps every buffer for reuse.
  void clear();

  void label(const Rect& r, std::string_view text);
  void drawTexture(const Rect& r, std::string_view texture);
  // Rects between beginGroup and endGroup are relative to the group's corner.
  void beginGroup(const Rect& r);
  void endGroup();

  void setColor(const Vec4& c) noexcept { color_ = c; }
  const Vec4& color() const noexcept { return color_; }
  void setDepth(int d) noexcept { depth_ = d; }
  int depth() const noexcept { return depth_; }
  void setFontSize(int s) noexcept { fontSize_ = s; }
  int fontSize() const noexcept { return fontSize_; }
  // Turns everything drawn afterwards by `degrees` about `pivot` (in the
  // current group's coordinates), on top of the rotation already set.
  void rotateAroundPivot(float degrees, Vec2 pivot);
  void resetMatrix() noexcept;
  float rotation() const noexcept { return rotation_; }

  std::span<const GuiCommand> commands() const noexcept { return {commands_.data(), size_}; }

 private:
  GuiCommand& next(GuiCommand::Kind kind, const Rect& r);
  Vec2 offset() const noexcept { return groups_ ? groupOffset_[groups_ - 1] : Vec2(0); }

  std::vector<GuiCommand> commands_;  // [0, size_) is this frame's list; the rest are kept for reuse
  std::size_t size_ = 0;
  Vec4 color_{1};
  int depth_ = 0;
  int fontSize_ = 0;
  // The matrix is a rotation (about some point) or the identity: an angle
  // and the point that stays put.
  float rotation_ = 0;
  Vec2 pivot_{0};
  Vec2 groupOffset_[kMaxGroupDepth] = {};
  int groups_ = 0;
  int overflowGroups_ = 0;  // groups begun past the depth limit
};

// Facade for components' onGUI hooks, over the running engine's list.
struct GUI {
  static GuiDrawList& list();
  static void label(const Rect& r, std::string_view text) { list().label(r, text); }
  static void drawTexture(const Rect& r, std::string_view texture) { list().drawTexture(r, texture); }
  static void beginGroup(const Rect& r) { list().beginGroup(r); }
  static void endGroup() { list().endGroup(); }
  static void setColor(const Vec4& c) { list().setColor(c); }
  static Vec4 color() { return list().color(); }
  static void setDepth(int d) { list().setDepth(d); }
  static void setFontSize(int s) { list().setFontSize(s); }
  static void rotateAroundPivot(float degrees, Vec2 pivot) { list().rotateAroundPivot(degrees, pivot); }
  static void resetMatrix() { list().resetMatrix(); }
};

}  // namespace dc
