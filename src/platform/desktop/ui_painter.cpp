/*
 * Turns the UI of one frame into quads in a UiBatch. paint() works out the scale from screen to
 * target pixels, then paintOnce() adds the layers from back to front: canvases, immediate GUI
 * commands, ads and the overlay text. Each piece is laid out in a Frame, an origin with two axes
 * that maps box pixels to the target, and ends in box(), picture() or paintText(). The atlas and
 * batch pointers are set for the length of paint() alone, so the painting helpers must run inside
 * it.
 */
#include "platform/desktop/ui_painter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/material_library.h"
#include "platform/desktop/sprite_atlas.h"
#include "platform/engine/engine.h"
#include "platform/media/gui.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/services/adnet.h"
#include "platform/ui/ui.h"

namespace dc {

namespace {

// The size of a label that has none of its own (a link label, a text mesh
// on a UI object): half its box's height.
constexpr float kBoxTextHeight = 0.5f;

// Rectangles that do not meet give a size of zero, not a negative one: 0 to 10 against 20 to 30
// gives x0 = 20, x1 = 10 and a width of 0.
Rect intersect(const Rect& a, const Rect& b) noexcept {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Components by their registered class: a pointer walk up the class chain,
// far cheaper than a dynamic_cast on every object of a large scene.
template <class T>
const T* component(const GameObject& g) {
  // Static in a template, so the registry is asked once per component type and not once per
  // object.
  static const ClassInfo& info = TypeRegistry::instance().infoFor<T>();
  return static_cast<const T*>(g.getComponent(info));
}

template <class T>
const T* live(const GameObject& g) {
  // Null stands for both a missing and a disabled component, so callers need a single test.
  const T* c = component<T>(g);
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

// The text of a link label without its <link="..."> and </link> markup, and
// the byte ranges of the links' words in it.
void stripLinks(std::string_view text, std::string& out, std::vector<UiPainter::ByteRange>& links) {
  // Ranges count bytes of `out`, not of `text`: when the word "terms" is the link in "Read terms
  // now", its range is 5 to 10, end excluded. Both outputs are emptied first, so the caller can
  // reuse its buffers.
  out.clear();
  links.clear();
  for (std::size_t i = 0; i < text.size();) {
    const bool opens = text.substr(i, 5) == "<link", closes = text.substr(i, 7) == "</link>";
    if (opens || closes) {
      const std::size_t end = text.find('>', i);
      // A tag without its closing bracket is no tag: it falls through and is copied as plain text,
      // one byte at a time.
      if (end != std::string_view::npos) {
        const auto at = static_cast<std::uint32_t>(out.size());
        // The range starts empty and gets its end from the closing tag.
        if (opens) links.push_back({at, at});
        if (closes && !links.empty()) links.back().end = at;
        i = end + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  // A link left open runs to the end.
  if (!links.empty() && links.back().end == links.back().begin)
    links.back().end = static_cast<std::uint32_t>(out.size());
}

// A colour that stands out against `c`: darker on light colours, lighter on dark ones.
Vec4 contrasting(const Vec4& c) noexcept {
  // The weights add up to 1, so luma stays within 0 to 1 for such colours. White (1.0) becomes a
  // grey of 0.55, black (0) one of 0.6; alpha is kept.
  const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const Vec3 rgb = luma > 0.5f ? Vec3(c) * 0.55f : glm::mix(Vec3(c), Vec3(1), 0.6f);
  return {rgb, c.a};
}

}  // namespace

// Looks the name up as a view first, so a string is built just for a new name.
void UiPainter::setColor(std::string_view name, const Vec4& color) {
  if (auto it = colors_.find(name); it != colors_.end())
    it->second = color;
  else
    colors_.emplace(std::string(name), color);
}

// Takes the colour from the texture's look, or one derived from its name when it has no look. This
// overwrites a colour set earlier under the same name; names the catalogue does not list keep
// theirs.
void UiPainter::useCatalogue(const AssetCatalogue& catalogue) {
  for (const auto& [name, length] : catalogue.textures) {
    const auto look = catalogue.textureLooks.find(name);
    setColor(name, look == catalogue.textureLooks.end() ? MaterialLibrary::colourFromName(name)
                                                        : Vec4(look->second.color[0], look->second.color[1],
                                                               look->second.color[2], look->second.color[3]));
  }
  // Remembered so that paint() can tell when the catalogue has to be read again.
  catalogue_ = &catalogue;
  catalogueSize_ = catalogue.textures.size();
}

// White for an empty or unknown name, because callers multiply by the result and white changes
// nothing.
Vec4 UiPainter::colorOf(std::string_view name) const {
  if (name.empty()) return Vec4(1);
  const auto it = colors_.find(name);
  return it != colors_.end() ? it->second : Vec4(1);
}

void UiPainter::paint(const Engine& engine, int width, int height, FontAtlas& atlas, UiBatch& out) {
  // The count is compared as well as the address, so a catalogue that gains textures after the
  // first frame is read again.
  if (&engine.assets() != catalogue_ || engine.assets().textures.size() != catalogueSize_)
    useCatalogue(engine.assets());
  atlas_ = &atlas;
  out_ = &out;
  // At least 1, as both are divisors below. A target 1920 wide for a screen of 1280 gives sx_ =
  // 1.5.
  const int sw = std::max(1, engine.screenWidth()), sh = std::max(1, engine.screenHeight());
  sx_ = static_cast<float>(width) / static_cast<float>(sw);
  sy_ = static_cast<float>(height) / static_cast<float>(sh);
  screenWidth_ = static_cast<float>(sw);
  screenHeight_ = static_cast<float>(sh);

  // A glyph that did not fit starts the atlas over, which leaves the quads
  // already built pointing at glyphs no longer there: build them again.
  const std::uint64_t generation = atlas.generation();
  out.clear();
  paintOnce(engine);
  if (atlas.generation() != generation) {
    out.clear();
    paintOnce(engine);
  }
  out.clearClip();
  // Both are borrowed from the caller and must not outlive the call.
  atlas_ = nullptr;
  out_ = nullptr;
}

void UiPainter::paintOnce(const Engine& engine) {
  // Comes before the trees are painted, since controlTint() looks buttons up in this list.
  collectPressed(engine.ui());
  canvases_.clear();
  if (const Scene* s = engine.activeScene())
    for (const auto& root : s->roots()) collectCanvases(*root);
  // Collected after the active scene, so at equal sort orders the persistent canvases end up on
  // top.
  for (const auto& root : engine.persistentScene().roots()) collectCanvases(*root);
  // Higher sort orders on top; equal ones in hierarchy order.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    // std::sort does not keep equal elements in order; the running number does, so canvases do not
    // swap places between frames.
    return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.order < b.order;
  });
  // The canvas's factor goes into the font sizes of Text; positions come from the objects' world
  // corners.
  for (const CanvasEntry& c : canvases_) paintTree(*c.object, c.canvas->scaleFactor() * sy_);
  out_->clearClip();
  paintGui(engine);
  paintAds(engine);
  paintOverlay();
}

void UiPainter::paintAds(const Engine& engine) {
  out_->clearClip();
  const adnet::Network& network = engine.adNetwork();
  for (const auto& banner : network.banners())
    if (banner->visible()) paintBanner(*banner);
  // After the banners, so that it covers them.
  if (const auto ad = network.fullScreenShowing()) paintFullScreenAd(*ad, network.now());
}

// The width is 1.4 heights or what the measured word needs with some room, whichever is more,
// because paintText() would shrink a word that is too wide for its box.
void UiPainter::adBadge(Vec2 at, float height) {
  const int size = static_cast<int>(std::lround(height * 0.7f));
  const float width = std::max(height * 1.4f, atlas_->measure("Ad", size).x + height * 0.5f);
  const Frame f{at};
  box(f, Vec2(0), Vec2(width, height), kAdBadgeColor);
  paintText("Ad", size, Vec4(0.1f, 0.08f, 0, 1), f, Vec2(width, height), Align::Center);
}

void UiPainter::paintBanner(const adnet::BannerView& banner) {
  // The frame comes in screen pixels with y down, so it is scaled but not flipped as toTarget()
  // does.
  const adnet::AdFrame a = adnet::bannerFrame(banner.size(), banner.position(), static_cast<int>(screenWidth_),
                                              static_cast<int>(screenHeight_));
  const Vec2 min(static_cast<float>(a.x) * sx_, static_cast<float>(a.y) * sy_);
  const Vec2 size(static_cast<float>(a.width) * sx_, static_cast<float>(a.height) * sy_);
  if (!(size.x > 0 && size.y > 0)) return;
  const Frame f{min};
  // 4 % of the height, at least one pixel: a banner 100 high gets 4. The full box is drawn first,
  // and the inset one over it leaves the edge showing.
  const float edge = std::max(1.0f, std::round(size.y * 0.04f));
  box(f, Vec2(0), size, Vec4(0.45f, 0.45f, 0.42f, 1));
  box(f, Vec2(edge), size - Vec2(edge), kAdBannerColor);
  // Held to the space between the edges: for a height of 10 the edge is 1, the wish is 12 and the
  // badge becomes 8.
  const float badge = std::min(size.y - 2 * edge, std::max(12.0f, std::round(size.y * 0.42f)));
  adBadge(min + Vec2(edge), badge);
  scratch_.clear();
  // Names the size in screen pixels, before scaling to the target.
  fmt::format_to(std::back_inserter(scratch_), "{} {}x{}",
                 banner.size() == adnet::AdSize::MediumRectangle ? "Medium rectangle ad" : "Banner ad", a.width,
                 a.height);
  const int text = static_cast<int>(std::lround(std::clamp(size.y * 0.38f, 10.0f, 28.0f * sy_)));
  paintText(scratch_, text, Vec4(0.25f, 0.25f, 0.25f, 1), f, size, Align::Center);
}

void UiPainter::paintFullScreenAd(const adnet::FullScreenAd& ad, double now) {
  const Vec2 target(screenWidth_ * sx_, screenHeight_ * sy_);
  // The shorter side, so the proportions hold in portrait and landscape: at 1920 by 1080, u is
  // 1080 and the margin 32.
  const float u = std::min(target.x, target.y);  // the panel's unit of length
  const Frame whole{Vec2(0)};
  box(whole, Vec2(0), target, kAdPanelColor);
  const float margin = std::round(u * 0.03f);
  adBadge(Vec2(margin), std::round(u * 0.06f));

  // The card in the middle: what this is and what it is for.
  const Vec2 card(std::round(target.x * 0.6f), std::round(u * 0.42f));
  // Rounded so that the card and its text start on whole pixels.
  const Frame cardAt{glm::round((target - card) * 0.5f)};
  const float rim = std::max(1.0f, std::round(u * 0.004f));
  box(cardAt, Vec2(-rim), card + Vec2(rim), Vec4(0.42f, 0.47f, 0.6f, 1));
  box(cardAt, Vec2(0), card, Vec4(0.2f, 0.23f, 0.32f, 1));
  // The title is centred between 12 % and 60 % of the card's height, the second line in the
  // quarter below that.
  const float top = std::round(card.y * 0.12f), line = std::round(card.y * 0.6f);
  paintText("Advertisement", static_cast<int>(std::lround(u * 0.085f)), Vec4(1), Frame{cardAt.origin + Vec2(0, top)},
            Vec2(card.x, line - top), Align::Center);
  const bool rewarded = std::string_view(ad.placement()) == "rewarded";
  paintText(rewarded ? "Rewarded ad: watch to the end for the reward" : "The game goes on when the ad closes",
            static_cast<int>(std::lround(u * 0.038f)), Vec4(0.8f, 0.84f, 0.92f, 1),
            Frame{cardAt.origin + Vec2(0, line)}, Vec2(card.x, std::round(card.y * 0.25f)), Align::Center);

  // Top right: the close mark, dimmed while the ad counts down to closing
  // by itself, and the seconds left beside it.
  const float close = std::round(u * 0.08f);
  const Frame closeAt{Vec2(target.x - margin - close, margin)};
  box(closeAt, Vec2(0), Vec2(close), Vec4(1, 1, 1, 0.18f));
  paintText("X", static_cast<int>(std::lround(close * 0.6f)), Vec4(1, 1, 1, 0.55f), closeAt, Vec2(close),
            Align::Center);
  const double left = ad.closesAt() - now;
  // Has to come before the cast below: converting an infinite or NaN value to an integer is
  // undefined.
  if (!std::isfinite(left)) return;
  scratch_.clear();
  // Rounded up, so 2.1 seconds left reads 3 and 0 appears once the time is reached; a time already
  // past is held at 0.
  fmt::format_to(std::back_inserter(scratch_), "Closes in {} s",
                 static_cast<long long>(std::ceil(std::max(0.0, left))));
  const int size = static_cast<int>(std::lround(u * 0.04f));
  const float width = atlas_->measure(scratch_, size).x;
  const Frame countAt{closeAt.origin - Vec2(width + margin, 0)};
  // The extra pixel of width keeps the text from counting as too wide for its own box, which would
  // make paintText() shrink it.
  paintText(scratch_, size, Vec4(1), countAt, Vec2(width + 1, close), Align::Center);
}

// Its size and margin are target pixels, not scaled with the screen. The backing reaches 3 pixels
// beyond the text box on each side.
void UiPainter::paintOverlay() {
  if (overlay_.empty()) return;
  out_->clearClip();
  constexpr int kSize = 16;
  constexpr float kMargin = 6;
  const Vec2 text = atlas_->measure(overlay_, kSize);
  const float lineHeight = atlas_->metrics(kSize).lineHeight;
  const Frame f{Vec2(kMargin)};
  box(f, Vec2(-kMargin / 2), Vec2(text.x, lineHeight) + Vec2(kMargin / 2), Vec4(0, 0, 0, 0.6f));
  paintText(overlay_, kSize, Vec4(1, 1, 0.6f, 1), f, Vec2(text.x + 1, lineHeight), Align::TopLeft);
}

// Pointer ids start at -1 here, so the loop runs one more time than kMaxPointers. The list holds
// addresses that controlTint() compares and does not follow.
void UiPainter::collectPressed(const UiEventSystem& ui) {
  pressed_.clear();
  for (int id = -1; id < UiEventSystem::kMaxPointers; ++id)
    if (const GameObject* g = ui.pressed(id)) pressed_.push_back(g);
}

void UiPainter::collectCanvases(const GameObject& g) {
  if (!g.activeInHierarchy() || g.destroyQueued()) return;
  // component() and not live(): a disabled canvas must be found too, so that the return below
  // hides everything under it, nested canvases included.
  if (const Canvas* c = component<Canvas>(g)) {
    // A canvas inside a canvas draws as part of the outer one, as hit tests take it.
    if (c->isActiveAndEnabled())
      canvases_.push_back({&g, c, c->sortOrder, static_cast<std::uint32_t>(canvases_.size())});
    return;
  }
  for (std::size_t i = 0; i < g.childCount(); ++i) collectCanvases(*g.child(i));
}

// An object is painted before its children, and siblings in order, so children cover parents and
// later siblings cover earlier ones. An object without a RectTransform draws nothing, but its
// children are still visited.
void UiPainter::paintTree(const GameObject& g, float textScale) {
  if (!g.activeInHierarchy() || g.destroyQueued()) return;
  if (const RectTransform* rt = component<RectTransform>(g)) paintObject(g, *rt, textScale);
  for (std::size_t i = 0; i < g.childCount(); ++i) paintTree(*g.child(i), textScale);
}

// UI coordinates have y up, the target has y down: on a screen 720 high with sy_ = 1.5, y = 700
// becomes 30.
Vec2 UiPainter::toTarget(Vec2 p) const noexcept { return {p.x * sx_, (screenHeight_ - p.y) * sy_}; }

Vec4 UiPainter::controlTint(const GameObject& g) const {
  const Button* b = live<Button>(g);
  if (!b) return Vec4(1);
  // Tested before the pressed state, so a button that is not interactable looks disabled even
  // while it is held.
  if (!b->interactable) return kDisabledTint;
  if (std::find(pressed_.begin(), pressed_.end(), &g) != pressed_.end()) return kPressedTint;
  return Vec4(1);
}

void UiPainter::paintObject(const GameObject& g, const RectTransform& rt, float textScale) {
  const Rect r = rt.rect();
  // Box pixels are target pixels at the vertical scale, so glyphs rasterised
  // at that scale keep their size.
  const Vec2 boxSize = r.size() * sy_;
  // Also protects the divisions below, and the negated form turns away NaN sizes.
  if (!(boxSize.x > 0 && boxSize.y > 0)) return;
  const auto c = rt.worldCorners();  // bottom-left, top-left, top-right, bottom-right
  const Vec2 tl = toTarget(Vec2(c[1])), tr = toTarget(Vec2(c[2])), bl = toTarget(Vec2(c[0]));
  // The axes carry rotation and whatever stretch boxSize leaves out. With sx_ = 2 and sy_ = 1.5,
  // an upright rect of 100 by 50 that covers as many screen pixels has a box 150 wide but spans
  // 200, so ax is 1.33 long. With equal scales it is (1, 0), which paintText() treats as upright.
  const Frame f{tl, (tr - tl) / boxSize.x, (bl - tl) / boxSize.y};

  // Also handed to the slider as its track colour; stays white without a live Image.
  Vec4 graphic(1);
  if (const Image* img = live<Image>(g)) {
    graphic = img->color * colorOf(img->sprite) * controlTint(g);
    picture(f, boxSize, std::clamp(img->fillAmount, 0.0f, 1.0f), graphic, img->sprite);
  }
  if (const Slider* s = live<Slider>(g)) paintSlider(*s, f, boxSize, graphic);

  if (const Text* t = live<Text>(g))
    paintText(t->text, static_cast<int>(std::lround(static_cast<float>(t->fontSize) * textScale)), t->color, f, boxSize,
              Align::Center);
  // A 3D text mesh on a UI object is that object's text: the objective
  // banner carries one.
  if (const TextMesh3D* m = live<TextMesh3D>(g))
    paintText(m->text, static_cast<int>(std::lround(boxSize.y * kBoxTextHeight)), m->color, f, boxSize, Align::Center);
  if (const LinkText* l = live<LinkText>(g)) {
    // links_ indexes the bytes of scratch_, so the two belong together until the text is painted.
    stripLinks(l->text, scratch_, links_);
    paintText(scratch_, static_cast<int>(std::lround(boxSize.y * kBoxTextHeight)), Vec4(1), f, boxSize, Align::Center,
              links_);
  }
}

// For a size of 200 by 20 at half value, the filled part ends at 100 and the knob covers 93 to 107
// across and -5 to 25 down, beyond the track. At 0 no fill is drawn, and a slider that is not
// interactable has no knob.
void UiPainter::paintSlider(const Slider& s, const Frame& f, Vec2 size, const Vec4& track) {
  const float v = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
  const float x = size.x * v;
  if (x > 0) box(f, Vec2(0), Vec2(x, size.y), contrasting(track));
  if (!s.interactable) return;
  const float half = size.y * 0.35f;
  box(f, Vec2(x - half, -size.y * 0.25f), Vec2(x + half, size.y * 1.25f), Vec4(1));
}

// Clips are worked out in recording order first, because sorting by depth tears commands out of
// the groups that enclose them. Each entry therefore carries the index of its clip.
void UiPainter::paintGui(const Engine& engine) {
  const auto commands = engine.gui().commands();
  guiOrder_.clear();
  clips_.clear();
  // Groups clip what is drawn inside them; nested groups clip to both.
  int clipStack[GuiDrawList::kMaxGroupDepth + 1];
  int depth = 0;
  // -1 means no clip. Indices are kept instead of pointers because clips_ may move its contents as
  // it grows, and the extra slot makes the deepest allowed group a valid index.
  clipStack[0] = -1;
  for (std::uint32_t i = 0; i < commands.size(); ++i) {
    const GuiCommand& cmd = commands[i];
    switch (cmd.kind) {
      case GuiCommand::BeginGroup: {
        if (depth >= GuiDrawList::kMaxGroupDepth) break;
        const int outer = clipStack[depth];
        // An outer group from x = 0 to 100 and an inner one from 50 to 150 leave 50 to 100.
        clips_.push_back(outer < 0 ? cmd.rect : intersect(clips_[static_cast<std::size_t>(outer)], cmd.rect));
        clipStack[++depth] = static_cast<int>(clips_.size()) - 1;
        break;
      }
      case GuiCommand::EndGroup:
        // An end without a begin is ignored, so depth cannot drop below 0.
        if (depth > 0) --depth;
        break;
      case GuiCommand::Label:
      case GuiCommand::Texture:
        guiOrder_.push_back({cmd.depth, i, clipStack[depth]});
        break;
    }
  }
  // Lower depth on top, so drawn later; equal depths in recording order.
  std::sort(guiOrder_.begin(), guiOrder_.end(), [](const GuiEntry& a, const GuiEntry& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
  });

  for (const GuiEntry& e : guiOrder_) {
    const GuiCommand& cmd = commands[e.index];
    if (e.clip >= 0) {
      const Rect& c = clips_[static_cast<std::size_t>(e.clip)];
      // The clip is scaled but not turned: a command's rotation moves its quads, not its group's
      // rectangle.
      out_->setClip({c.x * sx_, c.y * sy_, c.width * sx_, c.height * sy_});
    } else {
      out_->clearClip();
    }
    // Clockwise on screen with y down, about the pivot, then to target pixels.
    const float a = glm::radians(cmd.rotation), cs = std::cos(a), sn = std::sin(a);
    const auto place = [&](Vec2 p) {
      const Vec2 d = p - cmd.pivot;
      // With y down a positive angle turns clockwise: 90 degrees takes (1, 0) to (0, 1), which is
      // downwards.
      const Vec2 turned = cmd.pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
      return Vec2(turned.x * sx_, turned.y * sy_);
    };
    const Vec2 origin = place(cmd.rect.min());
    // One screen pixel along each side is sy_ box pixels, hence the division; the axes then match
    // boxSize below.
    const Frame f{origin, (place(cmd.rect.min() + Vec2(1, 0)) - origin) / sy_,
                  (place(cmd.rect.min() + Vec2(0, 1)) - origin) / sy_};
    const Vec2 boxSize = cmd.rect.size() * sy_;
    if (cmd.kind == GuiCommand::Texture) {
      picture(f, boxSize, 1, cmd.color * colorOf(cmd.texture), cmd.texture);
    } else {
      // A size of 0 or less asks for the default. Being top-left aligned, the label wraps at its
      // width but is not shrunk to fit.
      const int size = cmd.fontSize > 0 ? cmd.fontSize : kDefaultLabelSize;
      paintText(cmd.text, static_cast<int>(std::lround(static_cast<float>(size) * sy_)), cmd.color, f, boxSize,
                Align::TopLeft);
    }
  }
  out_->clearClip();
}

void UiPainter::box(const Frame& f, Vec2 min, Vec2 max, const Vec4& color) {
  box(f, min, max, color, FontAtlas::whiteUv(), UiTexture::FontAtlas);
}

void UiPainter::box(const Frame& f, Vec2 min, Vec2 max, const Vec4& color, const Vec4& uv, UiTexture texture) {
  // A fully transparent box adds no geometry.
  if (color.a <= 0) return;
  out_->quad({f.map(min), f.map(Vec2(max.x, min.y)), f.map(max), f.map(Vec2(min.x, max.y))}, uv, packColor(color),
             texture);
}

// A partial fill cuts the picture off at the right instead of squeezing it: with u from 0.25 to
// 0.75 and a fill of 0.5, the quad is half as wide and ends at u = 0.5. Without a mask for the
// name, a plain rectangle in the same colour takes its place.
void UiPainter::picture(const Frame& f, Vec2 size, float fill, const Vec4& color, std::string_view sprite) {
  if (fill <= 0) return;
  const Vec2 max(size.x * fill, size.y);
  const Vec4* uv = pictures_ ? pictures_->uv(sprite) : nullptr;
  if (!uv) {
    box(f, Vec2(0), max, color);
    return;
  }
  box(f, Vec2(0), max, color, Vec4(uv->x, uv->y, uv->x + (uv->z - uv->x) * fill, uv->w), UiTexture::Sprites);
}

// The line of `text` from `start`: up to a line break, or up to the last
// space that keeps it within `width` (a word longer than the width stays
// whole). Returns the line; `start` moves to the next one.
std::string_view UiPainter::nextLine(std::string_view text, std::size_t& start, int pixelSize, float width) {
  std::size_t hard = text.find('\n', start);
  if (hard == std::string_view::npos) hard = text.size();
  const std::string_view whole = text.substr(start, hard - start);
  std::size_t end = hard;
  if (atlas_->measure(whole, pixelSize).x > width) {
    std::size_t fit = std::string_view::npos;
    for (std::size_t space = whole.find(' '); space != std::string_view::npos; space = whole.find(' ', space + 1)) {
      // The first space is taken unmeasured, which keeps an overlong first word whole. With room
      // for five equal letters, "aa bb cc" passes the space at 2, accepts the one at 5, and breaks
      // there.
      if (fit != std::string_view::npos && atlas_->measure(whole.substr(0, space), pixelSize).x > width) break;
      fit = space;
    }
    if (fit != std::string_view::npos) end = start + fit;
  }
  const std::string_view line = text.substr(start, end - start);
  // Steps over the space or line break. After the last line `start` is one past the text's size,
  // which ends the callers' loops; a text that ends in a line break still yields a final empty
  // line.
  start = end + 1;
  return line;
}

// Wraps just as paintText() does. A line can still be too wide when it is a single long word, and
// that fails at once; otherwise the summed line heights decide.
bool UiPainter::fitsBox(std::string_view text, int pixelSize, Vec2 box) {
  const float lineHeight = atlas_->metrics(pixelSize).lineHeight;
  float height = 0;
  for (std::size_t start = 0; start <= text.size(); height += lineHeight)
    if (atlas_->measure(nextLine(text, start, pixelSize, box.x), pixelSize).x > box.x) return false;
  return height <= box.y;
}

int UiPainter::fittingSize(std::string_view text, int pixelSize, Vec2 box) {
  // A tenth smaller each try: few sizes, so the atlas keeps few rasterisations
  // of a label that does not fit.
  int size = pixelSize;
  // From 24 the tries go 21, 18, 16 and so on. Taking at least 1 off makes the loop end, and at
  // kMinLabelSize the text is accepted even if it does not fit.
  while (size > kMinLabelSize && !fitsBox(text, size, box))
    size = std::max(kMinLabelSize, std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.9f)));
  return size;
}

void UiPainter::paintText(std::string_view text, int pixelSize, const Vec4& color, const Frame& f, Vec2 box,
                          Align align, std::span<const ByteRange> links) {
  if (text.empty() || color.a <= 0 || pixelSize <= 0) return;
  // A centred label that does not fit its box after wrapping shrinks until it does.
  if (align == Align::Center && box.x > 0 && box.y > 0) pixelSize = fittingSize(text, pixelSize, box);
  FontAtlas& atlas = *atlas_;
  // Read after the size is final, so the line height belongs to the glyphs that are drawn.
  const FontMetrics m = atlas.metrics(pixelSize);
  float y = 0;
  if (align == Align::Center) {
    int lines = 0;
    // Counts with the same nextLine() arguments as the drawing loop below, so both agree on the
    // number of lines.
    for (std::size_t start = 0; start <= text.size(); ++lines) nextLine(text, start, pixelSize, box.x);
    // Two lines of 20 in a box of 50 start at 5. The value is negative when the text is taller
    // than the box, so it spills equally above and below.
    y = std::round((box.y - static_cast<float>(lines) * m.lineHeight) * 0.5f);
  }
  // Links take the text's alpha, so they fade together with it.
  const std::uint32_t rgba = packColor(color), linkRgba = packColor(kLinkColor * Vec4(1, 1, 1, color.a));
  const auto inLink = [&](std::size_t byte) {
    for (const ByteRange& r : links)
      if (byte >= r.begin && byte < r.end) return true;
    return false;
  };
  // Upright, unscaled text goes on whole pixels, so each glyph's texels land
  // on pixels one to one and stay sharp.
  const bool upright = f.ax == Vec2(1, 0) && f.ay == Vec2(0, 1);
  // Rounding the origin suits unturned text alone; a turned or stretched frame is used as it is.
  const Frame placed = upright ? Frame{glm::round(f.origin), f.ax, f.ay} : f;
  for (std::size_t start = 0; start <= text.size();) {
    const std::string_view line = nextLine(text, start, pixelSize, box.x);
    const float x = align == Align::Center ? std::round((box.x - atlas.measure(line, pixelSize).x) * 0.5f) : 0.0f;
    // `line` is a view into `text`, so the pointer difference is its byte offset. Added to the
    // byte that layout() reports within the line, it gives the position the link ranges count in:
    // byte 2 of a line starting at 6 is byte 8.
    const auto lineStart = static_cast<std::size_t>(line.data() - text.data());
    atlas.layout(line, pixelSize, [&](const Glyph& g, Vec2 at, std::size_t byte) {
      const Vec2 p = Vec2(x, y) + (upright ? glm::round(at) : at);
      const Vec2 q = p + Vec2(static_cast<float>(g.width), static_cast<float>(g.height));
      out_->quad({placed.map(p), placed.map(Vec2(q.x, p.y)), placed.map(q), placed.map(Vec2(p.x, q.y))},
                 FontAtlas::uv(g), !links.empty() && inLink(lineStart + byte) ? linkRgba : rgba);
    });
    y += m.lineHeight;
  }
}

}  // namespace dc
