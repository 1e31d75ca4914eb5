#pragma once
// The running scene's UI as geometry, on the CPU and without GL: the
// canvases by sort order (images, labels, sliders, buttons with their
// pressed and non-interactable looks), then the immediate-mode draw list by
// depth (labels, textures, groups as clip rectangles, rotation about a
// pivot), the camera fade among it. Layout comes from the engine's screen
// size and is scaled to the target size, so a target of another size shows
// the same picture stretched.
//
// Images and textures have no pictures here: each draws as its colour
// multiplied by the colour its sprite or texture name is given (white when
// none is).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_batch.h"

namespace dc {

class Canvas;
class Engine;
class FontAtlas;
class GameObject;
class RectTransform;
class Slider;
class UiEventSystem;

class UiPainter {
 public:
  // Multiplied into the colour of a control's own graphic.
  static inline const Vec4 kPressedTint{0.7f, 0.7f, 0.7f, 1};
  static inline const Vec4 kDisabledTint{0.6f, 0.6f, 0.6f, 0.5f};
  // Immediate-mode labels without a font size, in screen pixels.
  static constexpr int kDefaultLabelSize = 14;

  // The colour a sprite or texture name draws in; replaces an earlier one.
  void setColor(std::string_view name, const Vec4& color);
  void clearColors() { colors_.clear(); }

  // Fills `out` with this frame's UI for a target of width x height pixels.
  // Glyphs are rasterised into `atlas` as needed; the geometry refers to the
  // atlas as it is when this returns.
  void paint(const Engine& engine, int width, int height, FontAtlas& atlas, UiBatch& out);

 private:
  // An affine map from a box's own pixels (x right, y down from its top-left
  // corner) to target pixels.
  struct Frame {
    Vec2 origin{0}, ax{1, 0}, ay{0, 1};
    Vec2 map(Vec2 local) const noexcept { return origin + local.x * ax + local.y * ay; }
  };
  enum class Align { Center, TopLeft };
  struct CanvasEntry {
    const GameObject* object;
    int sortOrder;
    std::uint32_t order;
  };
  struct GuiEntry {
    int depth;
    std::uint32_t index;
    int clip;  // into clips_, -1 for none
  };

  void paintOnce(const Engine& engine);
  void collectPressed(const UiEventSystem& ui);
  void collectCanvases(const GameObject& g);
  void paintTree(const GameObject& g);
  void paintObject(const GameObject& g, const RectTransform& rt);
  void paintSlider(const Slider& s, const Frame& f, Vec2 box, const Vec4& track);
  void paintGui(const Engine& engine);
  std::string_view nextLine(std::string_view text, std::size_t& start, int pixelSize, float width);
  void paintText(std::string_view text, int pixelSize, const Vec4& color, const Frame& f, Vec2 box, Align align);
  void box(const Frame& f, Vec2 min, Vec2 max, const Vec4& color);
  Vec4 colorOf(std::string_view name) const;
  Vec4 controlTint(const GameObject& g) const;
  Vec2 toTarget(Vec2 screenUp) const noexcept;  // engine screen, y up -> target, y down

  std::map<std::string, Vec4, std::less<>> colors_;
  // This paint's state; the vectors keep their capacity between frames.
  FontAtlas* atlas_ = nullptr;
  UiBatch* out_ = nullptr;
  float sx_ = 1, sy_ = 1, screenHeight_ = 0;
  std::vector<const GameObject*> pressed_;
  std::vector<CanvasEntry> canvases_;
  std::vector<GuiEntry> guiOrder_;
  std::vector<Rect> clips_;
  std::string scratch_;
};

}  // namespace dc
