#pragma once
// The running scene's UI as geometry, on the CPU and without GL: the
// canvases by sort order (images, labels, sliders, buttons with their
// pressed and non-interactable looks), then the immediate-mode draw list by
// depth (labels, textures, groups as clip rectangles, rotation about a
// pivot), the camera fade among it. Layout comes from the engine's screen
// size and is scaled to the target size, so a target of another size shows
// the same picture stretched.
//
// Over the game's UI go the ad network's placeholders, as the network reads
// them out: each visible banner as a marked strip at its place, the
// full-screen ad up as a panel over everything with the seconds until it
// closes. They are the runtime's, not the game's: no object of the scene
// stands for them. The window's overlay line goes on top of all.
//
// Layout reads the bound engine (EngineServices::bound), so the engine
// painted must be the bound one (between frames, the newest alive).
//
// Images and textures draw as their colour multiplied by the colour of their
// sprite or texture name, in the shape of its picture when the sprite atlas
// given to usePictures has one, else as a filled rectangle. Names in the
// running engine's asset catalogue take their look's colour there, or the
// colour made from the name when they have no look (as the world's textures
// do); names not in it are white (the camera fade's, say).
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/ui_batch.h"

namespace dc {

class Canvas;
struct AssetCatalogue;
class Engine;
class FontAtlas;
class GameObject;
class RectTransform;
class Slider;
class SpriteAtlas;
class UiEventSystem;
namespace adnet {
class BannerView;
class FullScreenAd;
}  // namespace adnet

class UiPainter {
 public:
  // Multiplied into the colour of a control's own graphic.
  static inline const Vec4 kPressedTint{0.7f, 0.7f, 0.7f, 1};
  static inline const Vec4 kDisabledTint{0.6f, 0.6f, 0.6f, 0.5f};
  // The words of a link label's links.
  static inline const Vec4 kLinkColor{0.55f, 0.78f, 1, 1};
  // Immediate-mode labels without a font size, in screen pixels.
  static constexpr int kDefaultLabelSize = 14;
  // The smallest size a centred label shrinks to so that it fits its box.
  static constexpr int kMinLabelSize = 8;
  // The ad placeholders' looks.
  static inline const Vec4 kAdBannerColor{0.94f, 0.94f, 0.9f, 1};
  static inline const Vec4 kAdPanelColor{0.08f, 0.09f, 0.13f, 1};
  static inline const Vec4 kAdBadgeColor{1, 0.78f, 0.15f, 1};

  // The colour a sprite or texture name draws in; replaces an earlier one.
  void setColor(std::string_view name, const Vec4& color);
  // Takes the colours of every texture the catalogue names. paint() does it
  // for the engine's catalogue the first time it sees it.
  void useCatalogue(const AssetCatalogue& catalogue);
  // The pictures images and textures take their shapes from; null for none.
  // The atlas must outlive its use here.
  void usePictures(const SpriteAtlas* pictures) noexcept { pictures_ = pictures; }

  // A line of text drawn over everything in the target's top-left corner
  // (the window's frame-rate readout); empty for none. Not the game's: the
  // engine never sees it.
  void setOverlay(std::string_view text) { overlay_.assign(text); }

  // Fills `out` with this frame's UI for a target of width x height pixels.
  // Glyphs are rasterised into `atlas` as needed; the geometry refers to the
  // atlas as it is when this returns.
  void paint(const Engine& engine, int width, int height, FontAtlas& atlas, UiBatch& out);

  struct ByteRange {
    std::uint32_t begin, end;
  };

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
    const Canvas* canvas;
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
  // textScale: target pixels per reference pixel of the canvas, for font sizes.
  void paintTree(const GameObject& g, float textScale);
  void paintObject(const GameObject& g, const RectTransform& rt, float textScale);
  void paintSlider(const Slider& s, const Frame& f, Vec2 box, const Vec4& track);
  void paintGui(const Engine& engine);
  void paintAds(const Engine& engine);
  void paintBanner(const adnet::BannerView& banner);
  void paintFullScreenAd(const adnet::FullScreenAd& ad, double now);
  // The "Ad" badge with its top-left corner at `at`, `height` pixels high.
  void adBadge(Vec2 at, float height);
  void paintOverlay();
  std::string_view nextLine(std::string_view text, std::size_t& start, int pixelSize, float width);
  // Whether `text`, wrapped to the box's width, fits the box at that size.
  bool fitsBox(std::string_view text, int pixelSize, Vec2 box);
  // The largest size up to `pixelSize` (and at least kMinLabelSize) at which
  // `text` fits the box.
  int fittingSize(std::string_view text, int pixelSize, Vec2 box);
  // `links`: byte ranges of `text` drawn in the link colour.
  void paintText(std::string_view text, int pixelSize, const Vec4& color, const Frame& f, Vec2 box, Align align,
                 std::span<const ByteRange> links = {});
  // A quad over [min, max] of the frame, sampling `uv` of `texture`; without
  // them, a filled rectangle (the font atlas's white block).
  void box(const Frame& f, Vec2 min, Vec2 max, const Vec4& color);
  void box(const Frame& f, Vec2 min, Vec2 max, const Vec4& color, const Vec4& uv, UiTexture texture);
  // A picture of `sprite` over the box of `size` from the frame's corner,
  // its left `fill` (0..1) shown; a filled rectangle when it has no picture.
  void picture(const Frame& f, Vec2 size, float fill, const Vec4& color, std::string_view sprite);
  Vec4 colorOf(std::string_view name) const;
  Vec4 controlTint(const GameObject& g) const;
  Vec2 toTarget(Vec2 screenUp) const noexcept;  // engine screen, y up -> target, y down

  std::map<std::string, Vec4, std::less<>> colors_;
  const AssetCatalogue* catalogue_ = nullptr;  // the one the colours came from
  std::size_t catalogueSize_ = 0;
  const SpriteAtlas* pictures_ = nullptr;
  // This paint's state; the vectors keep their capacity between frames.
  FontAtlas* atlas_ = nullptr;
  UiBatch* out_ = nullptr;
  float sx_ = 1, sy_ = 1, screenWidth_ = 0, screenHeight_ = 0;
  std::vector<const GameObject*> pressed_;
  std::vector<CanvasEntry> canvases_;
  std::vector<GuiEntry> guiOrder_;
  std::vector<Rect> clips_;
  std::string scratch_;
  std::vector<ByteRange> links_;
  std::string overlay_;
};

}  // namespace dc
